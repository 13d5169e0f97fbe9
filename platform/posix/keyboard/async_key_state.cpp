// GetAsyncKeyState on Linux: under X the display's key events (or, on a server without the
// X Input extension 2, its keymap); the terminal's keys where X is missing or cannot see them
// (see key_sources.h); in a Wayland session also the desktop portal's global shortcuts.
#include "async_key_state.h"

#include <atomic>
#include <string>

#include "key_sources.h"
#include "platform/seam.h"
#include "portal_keys.h"
#include "terminal_input.h"
#include "x11/x11_connection.h"
#include "x11_keymap.h"
#include "x11_raw_keys.h"

namespace {

// Written once by start(), before `settled` publishes it.
key_sources::Situation situation{};
std::atomic<bool> settled{false};

bool key_down(int vk) {
    if (!settled.load(std::memory_order_acquire)) return false;
    const key_sources::Situation& s = situation;
    // Every source is asked on every poll: the X reader keeps each thread's polls apart.
    bool down = portal_keys::key_down(vk);
    if (s.x_display) down = (s.x_events ? x11_raw_keys::key_down(vk) : posix_x11::key_down(vk)) || down;
    const terminal_input::Arrival typed = terminal_input::last_arrival(vk);
    if (typed.ever) {
        down = key_sources::terminal_key_down(s, typed.at, x11_raw_keys::last_press(), terminal_input::now()) || down;
    }
    return down;
}

}  // namespace

namespace async_key_state {

void start() {
    if (settled.load()) return;
    key_sources::Situation& found = situation;
    found.x_display = posix_x11::available();
    found.x_events = found.x_display && x11_raw_keys::active();
    found.console_window = found.x_display && GetConsoleWindow() != nullptr;
    const bool terminal = key_sources::terminal_counts(found);
    log_line(std::string("keys: ") +
             (!found.x_display  ? "the terminal's (no X display)"
              : found.x_events  ? "the X server's XInput2 raw key events"
                                : "the X server's keymap (no XInput2)") +
             (!found.x_display ? "" : terminal ? ", and the terminal's" : "; the terminal's are swallowed"));
    settled.store(true, std::memory_order_release);
}

}  // namespace async_key_state

SHORT GetAsyncKeyState(int virtual_key) {
    // Bit 0x8000, the sign bit of the 16-bit result.
    return key_down(virtual_key) ? static_cast<SHORT>(-0x8000) : static_cast<SHORT>(0);
}
