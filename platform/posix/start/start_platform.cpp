// start_platform on Linux: the one place where the layer's parts start. Each starts only when
// the program uses it (PlatformParts), in this order, and enlists its own give-back or needs none:
//  1. exit guard: the signals' and exit()'s give-back. Thread "exit guard waiter"
//     (exit/exit_guard.cpp): sleeps on its pipe, runs Ctrl+Z and fg, ends the process after a
//     terminating signal.
//  2. terminal: output (filtered standard streams; gives back screen, cursor and size), then
//     the key reader (gives back the input mode). Thread "terminal key reader"
//     (keyboard/terminal_input.cpp): ends when the terminal goes away.
//  3. X: the shared connection and raw keys (they change nothing), the console window and its
//     hints (give back the window's look); then the key sources are settled. Thread "X key
//     reader" (keyboard/x11_raw_keys.cpp), on its own connection.
//  4. session bus: the portal's shortcuts (Wayland only), then the bus that MPRIS registers on
//     in start_desktop_controls; the bus drops both with the connection. Thread "session bus"
//     (desktop/session_bus.cpp): ends at once when no bus answers.
//  5. media: GStreamer, and the hold that keeps songs paused while stopped; songs end with the
//     process. GStreamer's own threads belong to each open alias and end with its close.
// Threads not said to end live until the process ends; the core's own watchers start later,
// in run_player. The exit guard gives back by stage: terminal input mode, X window, terminal
// output.
#include <mutex>
#include <string>
#include <vector>

#include "desktop/session_bus_start.h"
#include "exit/exit_guard.h"
#include "keyboard/async_key_state.h"
#include "keyboard/portal_shortcuts.h"
#include "keyboard/terminal_input.h"
#include "keyboard/x11_raw_keys.h"
#include "layer_start.h"
#include "media/media_part.h"
#include "platform/seam.h"
#include "terminal/console_output.h"
#include "window/console_window.h"
#include "window/wm_hints.h"
#include "x11/x11_connection.h"

namespace {

std::mutex started_mutex;
std::vector<std::string> started_parts;  // guarded by started_mutex

void note(bool started, const char* part) {
    if (!started) return;
    std::lock_guard<std::mutex> lock(started_mutex);
    started_parts.emplace_back(part);
}

}  // namespace

void start_platform(const PlatformParts& parts) {
    // Whatever changes the terminal or its window needs the guard before its first change.
    if (parts.console || parts.keys || parts.window) {
        exit_guard::arm();
        note(true, "exit guard");
    }
    if (parts.text || parts.console) note(console_output::install(parts.console), "terminal output");
    if (parts.keys) note(terminal_input::start(), "terminal keys");
    if (parts.keys || parts.window) {
        note(posix_x11::open(), "X display");
        if (parts.keys) note(x11_raw_keys::start(), "X key events");
        // The keys need to know it too: in the player's own X terminal the X server tells them.
        note(console_window::find(), "console window");
        if (parts.window) note(wm_hints::start(), "window hints");
    }
    if (parts.keys) async_key_state::start();
    if (parts.keys) note(portal_shortcuts::start(), "portal");
    if (parts.desktop) note(session_bus::start(), "session bus");
    if (parts.media) note(media_part::start(), "media");
    std::string line;
    for (const std::string& part : layer_start::started()) line += (line.empty() ? "" : ", ") + part;
    log_line("started: " + (line.empty() ? std::string("nothing") : line));
}

namespace layer_start {

std::vector<std::string> started() {
    std::lock_guard<std::mutex> lock(started_mutex);
    return started_parts;
}

}  // namespace layer_start
