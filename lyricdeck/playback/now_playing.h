// What the desktop is told of the song now playing. Main thread only: it owns the song.
#pragma once

#include <string>

/// A song started playing from `media_path`: its alias, length and lyrics (now_lrc) go out,
/// as a new song, playing.
void tell_desktop_song_started(const std::string& media_path);
/// The current song was paused or resumed.
void tell_desktop_paused(bool paused);
/// The current song's position jumped to `position_ms`.
void tell_desktop_jumped(long long position_ms);
