// Ctrl+Z, fg and bg: every part that holds the terminal, or plays, lets go of it before the
// process stops and takes it back when the process continues, as far as it may then.
#pragma once

namespace job_control {

/// The order in which parts let go before a stop; they take back in the reverse order.
enum class Order {
    /// What plays: paused first, so nothing sounds on while the terminal is handed back.
    media,
    /// The terminal's input mode.
    terminal_settings,
    /// The screen, cursor and size: written last, since a stopped terminal may block output.
    terminal_output,
};

using Step = void (*)();

/// Enlists a part's two steps (once: enlisting the same `let_go` again changes nothing). Each
/// step is idempotent; `take_back` runs after every continue and checks for itself whether the
/// process now has its terminal. False when no room is left.
bool enlist(Order order, Step let_go, Step take_back);
/// Whether the process may use terminal `fd` now: its process group is the terminal's
/// foreground, or the terminal is not the controlling one (no job control applies).
bool in_foreground(int fd);
/// SIGTSTP: every part lets go, the process stops as the signal's default would stop it, and
/// once it continues every part takes back. Run by the exit guard's waiting thread.
void stop();
/// SIGCONT (fg, bg): every part takes back what it may. Run by the same thread.
void continued();
/// The process is ending: from now on stop() and continued() do nothing.
void close();

}  // namespace job_control
