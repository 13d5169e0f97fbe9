// The terminal as a keyboard: a background reader that decodes hotkeys and swallows the rest.
#include "terminal_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "exit/exit_guard.h"
#include "exit/job_control.h"
#include "exit/wake_pipe.h"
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

// The settings the terminal had before the keys were taken: read each time they are taken,
// since the user may change them while the player is stopped.
std::mutex settings_mutex;
termios saved_settings;  // guarded by settings_mutex
std::atomic<bool> settings_changed{false};
// Whether the reader may read the terminal now: only while the player is its foreground job.
std::atomic<bool> keys_taken{false};
// Wakes the reader when keys_taken changes.
wake_pipe::Ends wake;

void wake_reader() {
    const char byte = 1;
    const ssize_t written = write(wake.write, &byte, 1);
    (void)written;
}

// Gives the terminal back the settings it had before the keys were taken.
void restore() {
    std::lock_guard<std::mutex> lock(settings_mutex);
    if (settings_changed.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
}

// Before a stop (Ctrl+Z): the shell gets its terminal as it was.
void let_go() {
    keys_taken.store(false);
    wake_reader();
    restore();
}

// At start and after every continue: the keys are taken only by the terminal's foreground job,
// since a background one would be stopped, or would take the shell's input.
void take_back() {
    if (!job_control::in_foreground(STDIN_FILENO)) return;
    {
        // Under the lock: the first start and a continue may come at once, and the second must
        // not save the first one's key mode as the settings to give back.
        std::lock_guard<std::mutex> lock(settings_mutex);
        if (!settings_changed.load()) {
            if (tcgetattr(STDIN_FILENO, &saved_settings) != 0) return;
            termios keys = saved_settings;
            // ISIG stays, so Ctrl+C still ends the player and Ctrl+Z stops it; CR must arrive
            // as CR to be Ctrl+M.
            keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            keys.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
            keys.c_cc[VMIN] = 1;
            keys.c_cc[VTIME] = 0;
            // Marked first: a signal arriving in between then restores settings that are still
            // the same.
            settings_changed.store(true);
            if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) {
                settings_changed.store(false);
                return;
            }
        }
        keys_taken.store(true);
    }
    wake_reader();
}

// Runs for the life of the process; ends only when the terminal goes away. It reads only what
// poll says is there, and only while the keys are taken, so it never sits in a read of a
// terminal that has passed to the shell.
void read_keys() {
    terminal_keys::Decoder decoder;
    unsigned char buffer[64];
    for (;;) {
        const bool taken = keys_taken.load();
        pollfd ready[2] = {{wake.read, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int answer = poll(ready, taken ? 2 : 1, -1);
        if (answer < 0 && errno == EINTR) continue;
        if (answer < 0) return;
        if ((ready[0].revents & POLLIN) != 0) {
            char drained[16];
            const ssize_t got = read(wake.read, drained, sizeof drained);
            (void)got;
            continue;
        }
        if (!taken || !keys_taken.load()) continue;
        if (!job_control::in_foreground(STDIN_FILENO)) {
            // Moved to the background without a stop: wait for the next continue.
            keys_taken.store(false);
            continue;
        }
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EIO) {
            // A read from the background (SIGTTIN is ignored) or a terminal that hung up.
            keys_taken.store(false);
            continue;
        }
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) mark(decoder.feed(buffer[i]));
    }
}

bool begin() {
    // Without a reader the input would echo again in a terminal left without echo. The reader's
    // pipe exists before the steps that wake it are enlisted, which publishes it to them.
    if (isatty(STDIN_FILENO) != 1 || !wake_pipe::start_thread(wake, read_keys) ||
        !exit_guard::enlist(exit_guard::Stage::terminal_settings, restore) ||
        !job_control::enlist(job_control::Order::terminal_settings, let_go, take_back)) {
        return false;
    }
    take_back();
    return true;
}

}  // namespace

bool start() {
    static const bool started = begin();
    return started;
}

Arrival last_arrival(int vk) {
    if (vk < 0 || vk >= static_cast<int>(arrivals.size())) return {false, 0};
    const std::uint64_t word = arrivals[static_cast<std::size_t>(vk)].load();
    return {(word & arrived_bit) != 0, static_cast<key_sources::Millis>(word)};
}

key_sources::Millis now() { return now_ms(); }

}  // namespace terminal_input
