// What several threads of the player share, and the one lock that guards it.
//
// Threads: the main thread (start-up, playlist loop, lyric display loop) and three detached
// watchers (border, topmost, track switch). They meet only through what is declared here.
//
// state_mutex guards T.pos, the install of T.vec, the screen S (its console output included)
// and now_music_name. Each hold covers one read, one update or one redraw; never a sleep, a
// media command, a window call or a file read.
//
// Lock order: state_mutex is always the outer lock. Under it only the console output calls
// may run (text, cursor moves, cursor visibility), and those take the platform layer's own
// output locks inside it. Nothing taken under state_mutex ever takes state_mutex again, and
// no platform lock is held by the player when it takes state_mutex.
//
// The flags are atomics and need no lock. What one thread owns alone is in
// thread_owned_state.h.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "files/lyrics.h"

struct Screen;

/// Console columns. The names read backwards (H holds the width, W the height); they are the
/// names the player has always used for the window's two sides, so they stay.
constexpr int windowH = 45;
/// Console lines (see windowH for the name).
constexpr int windowW = 4;

/// Guards T.pos, the install of T.vec, S and now_music_name; the outermost lock.
extern std::mutex state_mutex;

/// The playlist; `vec` is installed once under the lock and never changes afterwards.
extern Song_List T;
/// The three-line screen; defined beside Screen (display/screen.cpp).
extern Screen S;
/// Alias of the current media device; written by the main thread, read by the track switch.
extern std::string now_music_name;

/// A hotkey moved T.pos: abandon the current song. Set by the track switch, cleared by main.
extern std::atomic<bool> Rebuild;
/// The lyric display loop must return. Set by the track switch, cleared by main.
extern std::atomic<bool> display_stop_tag;
/// 1 while the window border is shown, 0 while hidden; flipped by the border watcher.
extern std::atomic<int> Board_flag;
