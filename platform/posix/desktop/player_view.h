// The player as MPRIS sees it: what plays now, and the requests it may send. Kept apart from
// the GDBus code (GLib's TRUE and FALSE macros and the seam's constants do not mix in one file).
#pragma once

#include <cstdint>
#include <string>

namespace player_view {

/// What the player last told the desktop.
struct Song {
    bool listed = false;
    bool paused = false;
    std::uint64_t number = 0;
    std::string media_path;
    long long length_ms = 0;
    std::string lyrics;
};

/// The song now; any thread (a copy, under a small lock of its own).
Song now();
/// The device's own position of the song now, in ms; -1 when it does not answer.
long long position_ms();

/// Requests to the player; any thread, each returns at once.
void next();
void previous();
void pause();
void play();
void play_pause();
void go_to(long long ms);

}  // namespace player_view
