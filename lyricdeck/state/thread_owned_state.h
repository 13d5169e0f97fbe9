// Process-wide values that one thread alone touches, so they need no lock.
#pragma once

#include "files/lyrics.h"
#include "platform/seam.h"

/// The current song's lyrics; main thread only.
extern LRC now_lrc;
/// Counter behind the media aliases; main thread only.
extern int music_idx;
/// Length of the current song in ms; main thread only.
extern long long length_of_music;

/// The window style saved while the border is hidden, 0 while shown; border watcher only.
/// hideConsoleBorder and restoreConsoleBorder, its only users, are public so that tests can
/// play the watcher's part; the player itself calls them from that thread alone.
extern LONG originalStyle;
