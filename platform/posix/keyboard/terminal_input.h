// The terminal as a keyboard: read in the background, hotkey bytes decoded and swallowed.
#pragma once

#include "key_sources.h"

namespace terminal_input {
/// Starts the background reader once (only when standard input is a foreground terminal) and
/// puts the terminal in non-canonical mode without echo; the exit guard gives back its settings.
void start();
/// When the terminal last delivered the bytes of key `vk`.
struct Arrival {
    bool ever;
    key_sources::Millis at;
};
/// The last arrival of key `vk`'s bytes (never for a key out of range).
Arrival last_arrival(int vk);
/// The clock of those arrivals: steady milliseconds.
key_sources::Millis now();
}  // namespace terminal_input
