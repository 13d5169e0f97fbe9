// Key state from the X server's keymap: down is down whichever window has the focus.
#include <X11/keysym.h>

#include <chrono>
#include <initializer_list>

#include "../x11_session.h"
#include "platform/seam.h"
#include "x11_connection.h"

namespace posix_x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Three watchers each ask for two keys every 10 ms; one keymap read serves them all for a
// moment instead of one server round trip per question. Guarded by the connection's lock.
constexpr auto keymap_lifetime = std::chrono::milliseconds(3);
char keymap[32];
Clock::time_point keymap_read{};
bool keymap_valid = false;

bool keycode_down(Display* display, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) return false;
    return (static_cast<unsigned char>(keymap[code / 8]) >> (code % 8) & 1u) != 0;
}

bool any_down(Display* display, std::initializer_list<KeySym> syms) {
    for (KeySym sym : syms) {
        if (keycode_down(display, sym)) return true;
    }
    return false;
}

}  // namespace

bool key_down(int vk) {
    Connection x;
    Display* display = x.display();
    if (display == nullptr) return false;
    const Clock::time_point now = Clock::now();
    if (!keymap_valid || now - keymap_read >= keymap_lifetime) {
        XQueryKeymap(display, keymap);
        keymap_read = now;
        keymap_valid = true;
    }
    if (vk == VK_CONTROL) return any_down(display, {XK_Control_L, XK_Control_R});
    if (vk == VK_LEFT) return any_down(display, {XK_Left});
    if (vk == VK_RIGHT) return any_down(display, {XK_Right});
    // The letter keys' virtual codes are their capitals; the keymap knows them by lower case.
    if (vk >= 'A' && vk <= 'Z') return any_down(display, {static_cast<KeySym>(XK_a + (vk - 'A'))});
    return false;
}

}  // namespace posix_x11
