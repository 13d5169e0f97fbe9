// Every way out of the process gives back what the layer changed in the terminal and in its
// window: the terminating signals, exit() and end_process.
#pragma once

namespace exit_guard {
/// Call before the first change to the terminal or its window; later calls cost nothing.
/// From then on SIGINT, SIGTERM, SIGHUP and SIGQUIT give everything back and then end the
/// process as the signal would have.
void arm();
/// Gives everything back now: terminal mode, the window's look, screen and cursor. Runs once;
/// a second caller waits for the first. Not for signal handlers.
void give_everything_back();
}  // namespace exit_guard
