// A thread that sleeps on a pipe until something wakes it with a byte, from a signal handler or
// from another thread: the exit guard's waiter and the terminal's key reader.
#pragma once

namespace wake_pipe {

/// The two ends: the thread reads `read` (blocking); whoever wakes it writes `write`, which
/// never blocks, since a full pipe already says enough.
struct Ends {
    int read = -1;
    int write = -1;
};

/// Makes the pipe into `ends`, then starts `run` on a detached thread. False, with nothing left
/// open and `ends` as they were, when either fails.
bool start_thread(Ends& ends, void (*run)());

}  // namespace wake_pipe
