// Key state from the X server's keymap, for servers without the X Input extension 2: down is
// down whichever window has the focus.
#include "x11_keymap.h"

#include <chrono>

#include "vk_keysyms.h"
#include "x11/x11_connection.h"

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
    if (sym == NoSymbol) return false;
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) return false;
    return keymap_has(keymap, code);
}

}  // namespace

bool keymap_has(const char (&bits)[32], unsigned code) {
    return (static_cast<unsigned char>(bits[code / 8]) >> (code % 8) & 1u) != 0;
}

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
    bool down = false;
    for (KeySym sym : vk_keysyms::of(vk)) down = down || keycode_down(display, sym);
    return down;
}

}  // namespace posix_x11
