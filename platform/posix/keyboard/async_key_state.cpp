// GetAsyncKeyState on Linux: the X keymap where there is a display, else the terminal's keys.
#include "../terminal_input.h"
#include "../x11_session.h"
#include "platform/seam.h"

SHORT GetAsyncKeyState(int virtual_key) {
    // Always started, also under X: the terminal still gets the keystrokes and must swallow them.
    terminal_input::start();
    const bool down = posix_x11::available() ? posix_x11::key_down(virtual_key) : terminal_input::key_down(virtual_key);
    // Bit 0x8000, the sign bit of the 16-bit result.
    return down ? static_cast<SHORT>(-0x8000) : static_cast<SHORT>(0);
}
