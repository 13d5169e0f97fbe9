// The terminal as a keyboard: a background reader that decodes hotkeys and swallows the rest.
#include "terminal_input.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "exit/exit_guard.h"
#include "key_decoder.h"
#include "platform/seam.h"
#include "time/steady_clock.h"

namespace terminal_input {

namespace {

key_sources::Millis now_ms() { return static_cast<key_sources::Millis>(steady_clock::now_ms()); }

// Per virtual key, when its bytes last arrived: bit 32 set once they ever did, bits 0-31 the
// time. Static storage starts at 0 = never.
constexpr std::uint64_t arrived_bit = std::uint64_t{1} << 32;
std::array<std::atomic<std::uint64_t>, 256> arrivals;

// Written before the reader starts; read again when the terminal is given back.
termios saved_settings;
std::atomic<bool> settings_changed{false};

void press(int vk, key_sources::Millis at) { arrivals[static_cast<std::size_t>(vk)].store(arrived_bit | at); }

void mark(terminal_keys::Hotkey key) {
    const key_sources::Millis at = now_ms();
    switch (key) {
        case terminal_keys::Hotkey::none:
            return;
        case terminal_keys::Hotkey::ctrl_right:
            press(VK_RIGHT, at);
            break;
        case terminal_keys::Hotkey::ctrl_left:
            press(VK_LEFT, at);
            break;
        case terminal_keys::Hotkey::ctrl_t:
            press('T', at);
            break;
        case terminal_keys::Hotkey::ctrl_m:
            press('M', at);
            break;
    }
    press(VK_CONTROL, at);
}

// Gives the terminal back the settings it had before start().
void restore() {
    if (settings_changed.load()) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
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
    // A background job that read or set the terminal would be stopped by SIGTTIN / SIGTTOU.
    const bool take_input = isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp() &&
                            tcgetattr(STDIN_FILENO, &saved_settings) == 0;
    if (!take_input || !exit_guard::enlist(exit_guard::Stage::terminal_settings, restore)) return;
    exit_guard::arm();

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

void start() {
    static std::once_flag once;
    std::call_once(once, begin);
}

Arrival last_arrival(int vk) {
    if (vk < 0 || vk >= static_cast<int>(arrivals.size())) return {false, 0};
    const std::uint64_t word = arrivals[static_cast<std::size_t>(vk)].load();
    return {(word & arrived_bit) != 0, static_cast<key_sources::Millis>(word)};
}

key_sources::Millis now() { return now_ms(); }

}  // namespace terminal_input
