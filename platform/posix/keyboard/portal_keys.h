// The key state that the desktop portal's shortcuts stand for, kept apart from the GDBus client
// (GLib's TRUE and FALSE macros and the seam's constants do not mix in one file).
#pragma once

#include <array>

namespace portal_keys {

/// One global shortcut: its id, what the desktop shows, the trigger it asks for (the XDG
/// shortcuts syntax: modifiers, then an xkbcommon key name) and the key it stands for.
struct Shortcut {
    const char* id;
    const char* description;
    const char* trigger;
    int vk;
};

/// The player's four hotkeys.
extern const std::array<Shortcut, 4> shortcuts;

/// The portal reported shortcut `id` activated: a tap of its chord, whatever the hold; an
/// unknown id changes nothing. Called on the portal client's thread.
void activated(const char* id);

/// True for the calling thread's next poll after an activation of a shortcut of `vk`
/// (VK_CONTROL with each of them), once per activation.
bool key_down(int vk);

}  // namespace portal_keys
