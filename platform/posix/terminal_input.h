// The terminal as a keyboard: read in the background, hotkey bytes decoded and swallowed.
#pragma once

namespace terminal_input {
/// Starts the background reader once (only when standard input is a foreground terminal) and
/// puts the terminal in non-canonical mode without echo; every exit path restores it.
void start();
/// Gives the terminal back the settings it had before start().
void restore();
/// True for a short while after the terminal delivered the bytes of key `vk`.
bool key_down(int vk);
}  // namespace terminal_input
