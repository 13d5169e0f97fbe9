// The track-switch watcher: Ctrl+Right and Ctrl+Left, and the desktop's next and previous,
// skip to the next or previous song.
#pragma once

/// Carries out the queued next and previous requests, oldest first; the watcher's thread.
void carry_out_switches();
/// One poll of the watcher: a 10 ms sleep, the queued requests, then Ctrl+Right, then
/// Ctrl+Left, each followed by a 1000 ms rest.
void track_switch_cycle();
/// Thread body; never returns.
void turn_nxt_music();
