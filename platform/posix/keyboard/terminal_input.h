// The terminal as a keyboard: read in the background, hotkey bytes decoded and swallowed.
#pragma once

#include "key_sources.h"

namespace terminal_input {
/// Starts the background reader once (when standard input is a terminal); whether it runs.
/// While the player is the terminal's foreground job, the terminal is in non-canonical mode
/// without echo and the reader reads it; a stop gives the settings back and a continue in the
/// foreground takes the keys again. The exit guard gives back the settings. Before it, no key
/// ever arrives.
bool start();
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
