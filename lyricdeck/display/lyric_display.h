// The loop that shows the current song's lyric lines as the play position passes them.
#pragma once

/// Shows now_lrc's lines in step with playback; returns on a stop request, when no line is
/// left within the song's length, or when the song is over. True when it saw the song playing.
bool Display();
/// True when the current song is to be treated as over (ended, refused, or switched away).
bool is_finished();
