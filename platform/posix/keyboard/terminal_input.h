// The terminal as a keyboard: read in the background, hotkey bytes decoded and swallowed.
#pragma once

namespace terminal_input {
/// Starts the background reader once (only when standard input is a foreground terminal) and
/// puts the terminal in non-canonical mode without echo; the exit guard gives back its settings.
void start();
/// True for a short while after the terminal delivered the bytes of key `vk`.
bool key_down(int vk);
}  // namespace terminal_input
