// What the desktop is told of the song now playing. Main thread only: it owns the song.
#pragma once

#include <string>
#include <vector>

#include "files/lyric_line.h"

/// A song started playing from `media_path`: its alias and length go out, as a new song,
/// playing, with a reference to `lines`, its entry's own lyrics in T.vec (which never change
/// once installed), from which the desktop has its lyrics made when it asks for them. Nothing
/// is copied from them here; memory run short costs the desktop that song's lyrics.
void tell_desktop_song_started(const std::string& media_path, const std::vector<linelrc>& lines);
/// The current song was paused or resumed.
void tell_desktop_paused(bool paused);
/// The current song's position jumped to `position_ms`.
void tell_desktop_jumped(long long position_ms);
