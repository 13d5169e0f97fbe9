// The loop that shows the current song's lyric lines as the play position passes them.
#pragma once

/// A step the loop takes on every pass before its checks; true when the song's position jumped
/// (the playlist loop hands in its pause and go-to requests here; the display knows none).
using JumpStep = bool (*)();

/// Shows now_lrc's lines in step with playback, following pause and jumps; returns on a stop
/// request, when no line is left within the song's length, or when the song is over. True when
/// it saw the song playing.
bool Display(JumpStep step = nullptr);
/// Display without its start: goes on from now_lrc.now, as after a jump.
bool follow_lyrics(JumpStep step = nullptr);
/// After a jump to `position`: the screen shows the last three lines due there, and the next
/// line to show is the first not yet due. Main thread.
void show_lines_due(long long position);
/// True when the current song is to be treated as over (ended, refused, or switched away).
bool is_finished();
