// The terminal as a keyboard: a background reader that decodes hotkeys and swallows the rest.
#include "../terminal_input.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "key_decoder.h"
#include "platform/seam.h"

namespace terminal_input {

namespace {

// How long a key counts as down after its bytes arrived. The watchers poll every 10 ms, so
// even a poll delayed by a busy machine sees it; it stays well under the 500 ms the window
// hotkeys and the 1010 ms the track switch wait before acting again, so one press is one
// action, while auto-repeat (every 30-50 ms) keeps a held key down without a gap.
constexpr std::chrono::milliseconds hold_time{150};

using Clock = std::chrono::steady_clock;

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Per virtual key, the time until which it counts as down; static storage starts at 0 = never.
std::array<std::atomic<long long>, 256> down_until;

// Read by the signal handlers, hence written once before they are installed.
termios saved_settings;
std::atomic<bool> settings_changed{false};
std::atomic<bool> output_is_terminal{false};

constexpr char show_cursor[] = "\x1b[?25h";

void restore_at_exit() { restore(); }

// SA_RESETHAND has put the default action back, so the re-raised signal ends the process the
// way it would have without us (a shell sees "killed by SIGINT").
void restore_and_reraise(int signal_number) {
    const int saved_errno = errno;
    restore();
    raise(signal_number);
    errno = saved_errno;
}

void install_exit_hooks() {
    std::atexit(restore_at_exit);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old_action {};
        if (sigaction(signal_number, nullptr, &old_action) != 0) continue;
        // An ignored signal (nohup) stays ignored; a handler someone else set stays theirs.
        if (old_action.sa_handler != SIG_DFL || (old_action.sa_flags & SA_SIGINFO) != 0) continue;
        struct sigaction action {};
        action.sa_handler = restore_and_reraise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal_number, &action, nullptr);
    }
}

void press(int vk, long long until) { down_until[static_cast<std::size_t>(vk)].store(until); }

void mark(terminal_keys::Hotkey key) {
    const long long until = now_ms() + hold_time.count();
    switch (key) {
        case terminal_keys::Hotkey::none:
            return;
        case terminal_keys::Hotkey::ctrl_right:
            press(VK_RIGHT, until);
            break;
        case terminal_keys::Hotkey::ctrl_left:
            press(VK_LEFT, until);
            break;
        case terminal_keys::Hotkey::ctrl_t:
            press('T', until);
            break;
        case terminal_keys::Hotkey::ctrl_m:
            press('M', until);
            break;
    }
    press(VK_CONTROL, until);
}

// Runs for the life of the process; ends only when the terminal goes away.
void read_keys() {
    terminal_keys::Decoder decoder;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) mark(decoder.feed(buffer[i]));
    }
}

void begin() {
    output_is_terminal.store(isatty(STDOUT_FILENO) == 1);
    const bool input_is_terminal = isatty(STDIN_FILENO) == 1;
    if (!input_is_terminal && !output_is_terminal.load()) return;
    // A background job that read or set the terminal would be stopped by SIGTTIN / SIGTTOU.
    const bool take_input =
        input_is_terminal && tcgetpgrp(STDIN_FILENO) == getpgrp() && tcgetattr(STDIN_FILENO, &saved_settings) == 0;
    // The cursor the player hides must come back on every exit, with or without the reader.
    install_exit_hooks();
    if (!take_input) return;

    termios keys = saved_settings;
    // ISIG stays, so Ctrl+C still ends the player; CR must arrive as CR to be Ctrl+M.
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    // Marked first: a signal arriving in between then restores settings that are still the same.
    settings_changed.store(true);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) {
        settings_changed.store(false);
        return;
    }
    try {
        std::thread(read_keys).detach();
    } catch (const std::system_error&) {
        // Without a reader the input would echo again in a terminal left without echo.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        settings_changed.store(false);
    }
}

}  // namespace

// Async-signal-safe: only tcsetattr and write.
void restore() {
    if (settings_changed.load()) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    if (output_is_terminal.load()) {
        const ssize_t written = write(STDOUT_FILENO, show_cursor, sizeof show_cursor - 1);
        (void)written;
    }
}

void start() {
    static std::once_flag once;
    std::call_once(once, begin);
}

bool key_down(int vk) {
    if (vk < 0 || vk >= static_cast<int>(down_until.size())) return false;
    return now_ms() < down_until[static_cast<std::size_t>(vk)].load();
}

}  // namespace terminal_input
