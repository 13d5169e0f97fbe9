// The process-wide state of the player and the one mutex that guards the shared parts of it:
// T.pos, the filling of T.vec, the screen S (console output included) and now_music_name.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "display/screen.h"
#include "files/lyrics.h"
#include "platform/seam.h"

/// Console columns.
constexpr int windowH = 45;
/// Console lines.
constexpr int windowW = 4;

/// Guards T.pos, T.vec while it is filled, S and now_music_name.
extern std::mutex state_mutex;

/// The playlist.
extern Song_List T;
/// The current song's lyrics; main thread only.
extern LRC now_lrc;
/// Alias of the current media device.
extern std::string now_music_name;
/// Counter behind the aliases; main thread only.
extern int music_idx;
/// Length of the current song in ms; main thread only.
extern long long length_of_music;
/// A hotkey moved T.pos: abandon the current song.
extern std::atomic<bool> Rebuild;
/// The lyric display loop must return.
extern std::atomic<bool> display_stop_tag;
/// The three-line screen.
extern Screen S;
/// 1 while the window border is shown, 0 while hidden.
extern std::atomic<int> Board_flag;
/// The window style saved while the border is hidden; border watcher only.
extern LONG originalStyle;

/// The largest 64-bit time: a time that never comes.
constexpr long long never = 9223372036854775807LL;
