// The start-up sequence of the player.
#pragma once

#include <functional>

/// Starts one watcher thread that is never joined (std::thread + detach in the program).
using ThreadStarter = std::function<void(void (*)())>;

/// Shapes the console, starts the three watchers with `start_thread`, reads the playlist and
/// plays it. Returns 0, and only when the playlist is empty, after a long sleep.
int run_player(const ThreadStarter& start_thread);
