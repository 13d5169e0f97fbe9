#include "portal_keys.h"

#include <chrono>
#include <cstring>

#include "latched_keys.h"
#include "platform/seam.h"

namespace portal_keys {

namespace {

using latched_keys::Millis;

// Keys are numbered by their virtual key codes here.
latched_keys::KeyEvents events;

Millis now_ms() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<Millis>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

}  // namespace

const std::array<Shortcut, 4> shortcuts{{
    {"next", "Next song", "CTRL+Right", VK_RIGHT},
    {"previous", "Previous song", "CTRL+Left", VK_LEFT},
    {"topmost", "Keep the window on top, on and off", "CTRL+t", 'T'},
    {"frame", "Hide and restore the window frame", "CTRL+m", 'M'},
}};

// A tap, not a hold: Deactivated is not needed to count the activation once, and a desktop
// that sends it late or never cannot leave a key down.
void activated(const char* id) {
    for (const Shortcut& shortcut : shortcuts) {
        if (std::strcmp(shortcut.id, id) != 0) continue;
        const Millis now = now_ms();
        for (const int vk : {VK_CONTROL, shortcut.vk}) {
            events.press(static_cast<unsigned>(vk));
            events.release(static_cast<unsigned>(vk), now);
        }
    }
}

bool key_down(int vk) {
    if (vk < 0 || static_cast<unsigned>(vk) >= latched_keys::key_count) return false;
    // Each watcher thread polls on its own and must see an activation for itself.
    thread_local latched_keys::Poller poller;
    return poller.down(events, static_cast<unsigned>(vk), now_ms());
}

}  // namespace portal_keys
