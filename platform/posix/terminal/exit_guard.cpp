// Signal handlers may only do async-signal-safe work, and giving back the window takes X11
// calls: so a handler only writes the signal's number into a pipe, and a thread waiting on
// it does the work and then ends the process by the same signal.
#include "../exit_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "../terminal_input.h"
#include "../window/wm_hints.h"
#include "console_output.h"

namespace exit_guard {

namespace {

constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Written once before the handlers are installed.
int wake_read = -1;
int wake_write = -1;

void on_signal(int signal_number) {
    const int saved_errno = errno;
    const unsigned char number = static_cast<unsigned char>(signal_number);
    const ssize_t written = write(wake_write, &number, 1);
    (void)written;
    errno = saved_errno;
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

// exit() may come from inside a library holding the X connection's lock, so this path gives
// back only the terminal.
void give_terminal_back() {
    terminal_input::restore();
    console_output::give_back();
}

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
    for (int signal_number : guarded_signals) {
        struct sigaction old_action {};
        if (sigaction(signal_number, nullptr, &old_action) != 0) continue;
        // An ignored signal (nohup) stays ignored; a handler someone else set stays theirs.
        if (old_action.sa_handler != SIG_DFL || (old_action.sa_flags & SA_SIGINFO) != 0) continue;
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        // The handler stays: a second Ctrl+C during the give-back must not end the process
        // before it. The give-back bounds its own waits (a terminal stopped by Ctrl+S).
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

void arm() {
    static std::once_flag once;
    std::call_once(once, install);
}

void give_everything_back() {
    static std::once_flag once;
    // The window before the screen: writing to a stopped terminal may block.
    std::call_once(once, [] {
        terminal_input::restore();
        wm_hints::give_back();
        console_output::give_back();
    });
}

}  // namespace exit_guard
