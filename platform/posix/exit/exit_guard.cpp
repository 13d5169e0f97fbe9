// Signal handlers may only do async-signal-safe work, and giving back the window takes X11
// calls: so a handler only writes the signal's number into a pipe, and a thread waiting on
// it does the work and then ends the process by the same signal.
#include "exit_guard.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <exception>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <string>

#include "job_control.h"
#include "part_table.h"
#include "platform/seam.h"
#include "wake_pipe.h"

namespace exit_guard {

namespace {

constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr Stage stages_in_order[] = {Stage::terminal_settings, Stage::x_window, Stage::terminal_output};

struct Part {
    Stage stage;
    GiveBack give_back;
};

PartTable<Part> parts;

// Stage by stage. Giving everything back (`with_window`) also closes the list, so that no
// part starts a change afterwards that nothing would undo.
void give_back_parts(bool with_window) {
    const auto copy = parts.copy(with_window);
    for (Stage stage : stages_in_order) {
        if (stage == Stage::x_window && !with_window) continue;
        for (std::size_t i = 0; i < copy.count; ++i) {
            if (copy.parts[i].stage == stage) copy.parts[i].give_back();
        }
    }
}

// Written once before the handlers are installed.
wake_pipe::Ends wake;

// Set once everything has been given back; read by the abort handler, so it must be lock-free.
std::atomic<bool> all_given_back{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void on_signal(int signal_number) {
    const int saved_errno = errno;
    const unsigned char number = static_cast<unsigned char>(signal_number);
    const ssize_t written = write(wake.write, &number, 1);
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

// How the run ended, in the log. Memory may have run out: then the line is lost, and the
// give-back goes on.
void log_end(const char* how) noexcept {
    try {
        log_line(std::string("ends: ") + how);
    } catch (...) {
    }
}

// An uncaught exception: give back first, then end as the runtime would have.
[[noreturn]] void on_terminate() {
    log_end("an uncaught exception");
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

const char* signal_name(int signal_number) {
    switch (signal_number) {
        case SIGINT: return "signal SIGINT";
        case SIGTERM: return "signal SIGTERM";
        case SIGHUP: return "signal SIGHUP";
        case SIGQUIT: return "signal SIGQUIT";
        case SIGABRT: return "signal SIGABRT";
        default: return "a signal";
    }
}

// Stops and continues come through the same pipe, so that they never run beside a give-back.
void wait_for_signal() {
    unsigned char number = 0;
    for (;;) {
        const ssize_t got = read(wake.read, &number, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;
        if (number == SIGTSTP) {
            job_control::stop();
        } else if (number == SIGCONT) {
            job_control::continued();
        } else {
            break;
        }
    }
    log_end(signal_name(number));
    give_everything_back();
    end_by(number);
}

// Whether nobody else has claimed `signal_number`: an ignored signal (nohup, a shell without
// job control) stays ignored, and a handler someone else set stays theirs.
bool left_to_us(int signal_number) {
    struct sigaction old_action {};
    if (sigaction(signal_number, nullptr, &old_action) != 0) return false;
    return old_action.sa_handler == SIG_DFL && (old_action.sa_flags & SA_SIGINFO) == 0;
}

void handle(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The handler stays: a second Ctrl+C during the give-back must not end the process
    // before it. The give-back bounds its own waits (a terminal stopped by Ctrl+S).
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// The exit() path: all but the window (see Stage::x_window).
void give_terminal_back() {
    log_end("exit()");
    give_back_parts(false);
}

void install() {
    std::atexit(give_terminal_back);
    if (!wake_pipe::start_thread(wake, wait_for_signal)) return;
    std::set_terminate(on_terminate);
    for (int signal_number : guarded_signals) {
        if (left_to_us(signal_number)) handle(signal_number, signal_number == SIGABRT ? on_abort : on_signal);
    }
    if (left_to_us(SIGTSTP)) handle(SIGTSTP, on_signal);
    // SIGCONT continues the process whatever its handler; the handler only says when.
    if (left_to_us(SIGCONT)) handle(SIGCONT, on_signal);
    // In the background a read of the terminal then fails, and a write or a change of its
    // settings goes through, rather than stopping the whole player: each part asks first
    // whether the terminal is its own.
    for (int signal_number : {SIGTTIN, SIGTTOU}) {
        if (left_to_us(signal_number)) std::signal(signal_number, SIG_IGN);
    }
}

}  // namespace

bool enlist(Stage stage, GiveBack give_back) {
    return parts.add(Part{stage, give_back}, [](const Part& a, const Part& b) { return a.give_back == b.give_back; });
}

void arm() {
    static std::once_flag once;
    std::call_once(once, install);
}

void give_everything_back() {
    static std::once_flag once;
    std::call_once(once, [] {
        job_control::close();
        give_back_parts(true);
        all_given_back.store(true);
    });
}

}  // namespace exit_guard
