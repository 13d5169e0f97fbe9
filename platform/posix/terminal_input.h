// The terminal as a keyboard: read in the background, hotkey bytes decoded and swallowed.
#pragma once

namespace terminal_input {
/// Starts the background reader once (only when standard input is a foreground terminal); puts
/// the terminal in non-canonical mode without echo, and on every exit path restores it and shows
/// the cursor again.
void start();
/// Gives the terminal back the settings and visible cursor it had before start().
void restore();
/// True for a short while after the terminal delivered the bytes of key `vk`.
bool key_down(int vk);
}  // namespace terminal_input
