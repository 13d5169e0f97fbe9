// The track-switch watcher: Ctrl+Right and Ctrl+Left skip to the next or previous song.
#pragma once

/// One poll of the watcher: a 10 ms sleep, then Ctrl+Right, then Ctrl+Left.
void track_switch_cycle();
/// Thread body; never returns.
void turn_nxt_music();
