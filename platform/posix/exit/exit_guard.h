// Every way out of the process gives back what the layer changed in the terminal and in its
// window: the terminating signals, exit() and end_process. Each part that changes something
// enlists its own give-back here; the guard itself knows none of them.
#pragma once

namespace exit_guard {

/// When a part is given back: every part of an earlier stage before any part of a later one.
enum class Stage {
    /// The terminal's settings (its input mode): no output, so it never blocks.
    terminal_settings,
    /// The window on the X server. Left out when exit() runs, which may come from inside a
    /// library holding the X connection's lock.
    x_window,
    /// Output to the terminal (screen, cursor, size): last, since writing to a stopped
    /// terminal may block.
    terminal_output,
};

/// Undoes one part's changes; does nothing where that part changed nothing.
using GiveBack = void (*)();

/// Enlists `give_back` for `stage` (once: enlisting it again changes nothing). Call it before
/// the part's first change. False when giving back has already begun, or no room is left: the
/// part must then make no change, since nothing would give it back.
bool enlist(Stage stage, GiveBack give_back);
/// The layer's start calls it first, before any part changes the terminal or its window;
/// later calls cost nothing.
/// From then on SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (abort(), an uncaught exception)
/// give everything back and then end the process as the signal would have, and exit() gives
/// back all but the window. SIGTSTP and SIGCONT go to job_control; SIGTTIN and SIGTTOU are
/// ignored, so that the terminal never stops the player in the background.
void arm();
/// Gives everything back now: every enlisted part, stage by stage. Runs once; a second caller
/// waits for the first. Not for signal handlers.
void give_everything_back();

}  // namespace exit_guard
