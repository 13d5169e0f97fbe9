// Signal handlers may only do async-signal-safe work, and giving back the window takes X11
// calls: so a handler only writes the signal's number into a pipe, and a thread waiting on
// it does the work and then ends the process by the same signal.
#include "exit_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <exception>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace exit_guard {

namespace {

constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr Stage stages_in_order[] = {Stage::terminal_settings, Stage::x_window, Stage::terminal_output};

struct Part {
    Stage stage;
    GiveBack give_back;
};

// A fixed table, not a container: parts enlist from static constructors, so it must be ready
// before any of them runs, and it must outlive every static destructor.
constexpr std::size_t most_parts = 8;
std::mutex parts_mutex;
// Guarded by parts_mutex.
Part parts[most_parts];
std::size_t part_count = 0;
bool closed = false;

// The parts enlisted so far, optionally closing the list to any later part; copied, so that
// no give-back runs under the lock.
std::size_t copy_parts(Part (&into)[most_parts], bool close) {
    std::lock_guard<std::mutex> lock(parts_mutex);
    closed = closed || close;
    for (std::size_t i = 0; i < part_count; ++i) into[i] = parts[i];
    return part_count;
}

// Stage by stage. Giving everything back (`with_window`) also closes the list, so that no
// part starts a change afterwards that nothing would undo.
void give_back_parts(bool with_window) {
    Part copy[most_parts];
    const std::size_t count = copy_parts(copy, with_window);
    for (Stage stage : stages_in_order) {
        if (stage == Stage::x_window && !with_window) continue;
        for (std::size_t i = 0; i < count; ++i) {
            if (copy[i].stage == stage) copy[i].give_back();
        }
    }
}

// Written once before the handlers are installed.
int wake_read = -1;
int wake_write = -1;

// Set once everything has been given back; read by the abort handler, so it must be lock-free.
std::atomic<bool> all_given_back{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void on_signal(int signal_number) {
    const int saved_errno = errno;
    const unsigned char number = static_cast<unsigned char>(signal_number);
    const ssize_t written = write(wake_write, &number, 1);
    (void)written;
    errno = saved_errno;
}

// abort() ends the process as soon as its handler returns: so the handler wakes the waiter
// like the other signals, then waits (at most a second, polling) until it has given back.
void on_abort(int signal_number) {
    on_signal(signal_number);
    const int saved_errno = errno;
    const timespec step{0, 10'000'000};
    for (int waited = 0; waited < 100 && !all_given_back.load(); ++waited) nanosleep(&step, nullptr);
    errno = saved_errno;
}

// An uncaught exception: give back first, then end as the runtime would have.
[[noreturn]] void on_terminate() {
    give_everything_back();
    std::abort();
}

// The default action ends the process the way it would have ended without us (a shell
// sees "killed by SIGINT").
[[noreturn]] void end_by(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

void wait_for_signal() {
    unsigned char number = 0;
    for (;;) {
        const ssize_t got = read(wake_read, &number, 1);
        if (got == 1) break;
        if (got < 0 && errno == EINTR) continue;
        return;
    }
    give_everything_back();
    end_by(number);
}

// The exit() path: all but the window (see Stage::x_window).
void give_terminal_back() { give_back_parts(false); }

bool start_waiter() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    // A full pipe must never block a handler; one byte already says enough.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    wake_read = ends[0];
    wake_write = ends[1];
    try {
        std::thread(wait_for_signal).detach();
    } catch (const std::system_error&) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    return true;
}

void install() {
    std::atexit(give_terminal_back);
    if (!start_waiter()) return;
    std::set_terminate(on_terminate);
    for (int signal_number : guarded_signals) {
        struct sigaction old_action {};
        if (sigaction(signal_number, nullptr, &old_action) != 0) continue;
        // An ignored signal (nohup) stays ignored; a handler someone else set stays theirs.
        if (old_action.sa_handler != SIG_DFL || (old_action.sa_flags & SA_SIGINFO) != 0) continue;
        struct sigaction action {};
        action.sa_handler = signal_number == SIGABRT ? on_abort : on_signal;
        sigemptyset(&action.sa_mask);
        // The handler stays: a second Ctrl+C during the give-back must not end the process
        // before it. The give-back bounds its own waits (a terminal stopped by Ctrl+S).
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

bool enlist(Stage stage, GiveBack give_back) {
    std::lock_guard<std::mutex> lock(parts_mutex);
    if (closed) return false;
    for (std::size_t i = 0; i < part_count; ++i) {
        if (parts[i].give_back == give_back) return true;
    }
    if (part_count == most_parts) return false;
    parts[part_count++] = Part{stage, give_back};
    return true;
}

void arm() {
    static std::once_flag once;
    std::call_once(once, install);
}

void give_everything_back() {
    static std::once_flag once;
    std::call_once(once, [] {
        give_back_parts(true);
        all_given_back.store(true);
    });
}

}  // namespace exit_guard
