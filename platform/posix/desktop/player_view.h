// The player as MPRIS sees it: what plays now, and the requests it may send. Kept apart from
// the GDBus code (GLib's TRUE and FALSE macros and the seam's constants do not mix in one file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SongDetails;

namespace player_view {

/// What the player last told the desktop.
struct Song {
    bool listed = false;
    bool paused = false;
    std::uint64_t number = 0;
    std::string media_path;
    long long length_ms = 0;
    /// What the player makes of the song when asked (see the seam's SongDetails); may be null.
    std::shared_ptr<const SongDetails> details;
};

/// What the song's file says it is (the seam's SongTags, which this header cannot include).
struct Tags {
    std::string title;
    std::vector<std::string> artists;
    std::string album;
    std::uint32_t track = 0;
};

/// The song now; any thread (a copy, under a small lock of its own). Throws std::bad_alloc
/// when the copy does not fit.
Song now();
/// The device's own position of the song now, in ms; -1 when it does not answer.
long long position_ms() noexcept;
/// The lyrics of `song` as LRC text, whole lines and at most `max_bytes`; empty when it has
/// none or memory runs short. Made now, by the player: call it under no lock.
std::string lyrics_of(const Song& song, std::size_t max_bytes) noexcept;
/// What the file of `song` says it is, read now by the player's reader; all empty when it says
/// nothing, does not open or memory runs short. Call it under no lock.
Tags tags_of(const Song& song) noexcept;

/// Requests to the player; any thread, each returns at once (dropped when memory runs short).
void next();
void previous();
void pause();
void play();
void play_pause();
void go_to(long long ms);

}  // namespace player_view
