// GetAsyncKeyState on Linux: under X the display's key events (or, on a server without the
// X Input extension 2, its keymap), else the terminal's keys.
#include "platform/seam.h"
#include "terminal_input.h"
#include "x11/x11_connection.h"
#include "x11_keymap.h"
#include "x11_raw_keys.h"

namespace {

bool key_down(int vk) {
    // The layer's shared connection first: it also keeps Xlib's error handling from ending
    // the player when a request fails.
    if (!posix_x11::available()) return terminal_input::key_down(vk);
    return x11_raw_keys::active() ? x11_raw_keys::key_down(vk) : posix_x11::key_down(vk);
}

}  // namespace

SHORT GetAsyncKeyState(int virtual_key) {
    // Always started, also under X: the terminal still gets the keystrokes and must swallow them.
    terminal_input::start();
    // Bit 0x8000, the sign bit of the 16-bit result.
    return key_down(virtual_key) ? static_cast<SHORT>(-0x8000) : static_cast<SHORT>(0);
}
