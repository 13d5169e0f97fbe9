// Text and control sequences go straight to the file descriptor under one lock, so nothing
// waits in a buffer while the cursor moves, and the column the filter keeps stays true.
#include "console_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <new>
#include <streambuf>
#include <thread>

#include "exit/exit_guard.h"
#include "exit/job_control.h"
#include "platform/console_picture.h"
#include "platform/console_text.h"

namespace console_output {

namespace {

// Text goes out a piece at a time, and stops between pieces once the process is ending, so
// that a lyric line of hundreds of megabytes never holds up the give-back.
constexpr std::size_t piece_size = 4096;
// How long the give-back waits for a writer to finish its piece, and for the terminal to take
// its own bytes: a terminal stopped by Ctrl+S must not keep the process from ending.
constexpr std::chrono::milliseconds writer_wait{300};
constexpr int give_back_write_ms = 500;

std::atomic<bool> leaving{false};
// Set once the program has started the console part: before that the cursor and size calls
// change nothing.
std::atomic<bool> console_allowed{false};
// While the terminal is someone else's (the player stopped by Ctrl+Z, or in the background),
// the console's text only changes its picture, to be drawn when the terminal is ours again.
// Set before the lock is taken, so that a long write leaves the terminal at its next piece.
std::atomic<bool> held_back{false};
std::mutex output_mutex;
// Everything below is guarded by output_mutex.
console_text::Filter filter;
console_text::ConsolePicture picture;
bool cursor_changed = false;
bool cursor_visible = true;

struct Console {
    bool open = false;
    int columns = 0;
    int rows = 0;
    bool size_known = false;
    winsize before{};

    // The terminal's size now, to give back later.
    void remember_size() { size_known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &before) == 0; }
} console;

void write_all(int fd, const std::string& bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && !leaving.load()) {
        const ssize_t written = write(fd, next, std::min(left, piece_size));
        if (written < 0 && errno == EINTR) continue;
        // A terminal that went away takes no more output; there is no one to tell.
        if (written <= 0) return;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The give-back's own bytes, each write waited for at most until the deadline.
void write_before_deadline(int fd, const std::string& bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(give_back_write_ms);
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd out{fd, POLLOUT, 0};
        const int ready = poll(&out, 1, static_cast<int>(std::max<long long>(0, wait.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (out.revents & POLLOUT) == 0) return;
        const ssize_t written = write(fd, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

// A sequence of the layer's own; a character cut off before it can no longer be completed.
void send(const std::string& sequence) {
    const std::string cut_off = filter.flush();
    if (console.open) picture.feed(cut_off);
    if (!held_back.load()) write_all(STDOUT_FILENO, cut_off + sequence);
}

void write_text(int fd, const char* text, std::size_t size) {
    std::lock_guard<std::mutex> lock(output_mutex);
    for (std::size_t done = 0; done < size && !leaving.load(); done += piece_size) {
        // A piece that does not fit in memory is not drawn. Thrown on, it would leave the
        // stream failed, and nothing drawn again.
        try {
            const std::string out = filter.feed(text + done, std::min(piece_size, size - done));
            if (console.open) picture.feed(out);
            // Text outside the console is the program's own stream: it goes out as any other
            // program's would.
            if (!console.open || !held_back.load()) write_all(fd, out);
        } catch (const std::bad_alloc&) {
        }
    }
}

class TerminalText : public std::streambuf {
public:
    explicit TerminalText(int fd) : fd_(fd) {}

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char ch = traits_type::to_char_type(c);
            write_text(fd_, &ch, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        write_text(fd_, text, static_cast<std::size_t>(size));
        return size;
    }

private:
    int fd_;
};

std::string csi(int first, int second, char final_byte) {
    return "\x1b[" + std::to_string(first) + ";" + std::to_string(second) + final_byte;
}

// xterm's window-size request, for terminals that allow it; the rest keep their size.
std::string resize_request(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// Only a size we asked for is undone: one the user chose since then stays.
std::string size_back() {
    winsize now{};
    if (!console.size_known || ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0) return "";
    const bool ours = now.ws_col == console.columns && now.ws_row == console.rows;
    const bool changed = console.before.ws_col != now.ws_col || console.before.ws_row != now.ws_row;
    return ours && changed ? resize_request(console.before.ws_row, console.before.ws_col) : "";
}

// The output lock, waited for at most `wait`. Polled with try_lock, which the thread sanitizer
// follows (it misses the timed lock's own call).
std::unique_lock<std::mutex> lock_within(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(output_mutex, std::defer_lock);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!lock.try_lock() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return lock;
}

// Output the user suspended with Ctrl+S would keep the give-back, and a writer holding the
// lock, from the terminal for good, and after us the shell too (Ctrl+C and Ctrl+Z restart it
// by themselves, kill does not). Turning IXON off restarts it; TCOON undoes only TCOOFF.
void restart_suspended_output() {
    termios now{};
    if (tcgetattr(STDOUT_FILENO, &now) != 0 || (now.c_iflag & IXON) == 0) return;
    termios without_flow_control = now;
    without_flow_control.c_iflag &= static_cast<tcflag_t>(~IXON);
    if (tcsetattr(STDOUT_FILENO, TCSANOW, &without_flow_control) == 0) tcsetattr(STDOUT_FILENO, TCSANOW, &now);
}

// Scroll region, main screen, window size and cursor as they were (output_mutex held).
std::string sequence_giving_back() {
    std::string sequence;
    if (console.open) sequence += "\x1b[r\x1b[?1049l" + size_back();
    if (cursor_changed) sequence += "\x1b[?25h";
    return sequence;
}

// Cleared, then scrolling kept to the console's rows; setting the region homes the cursor.
std::string sequence_clearing(int rows) { return "\x1b[H\x1b[2J" + csi(1, rows, 'r'); }

// Gives back what was changed: scroll region, main screen, cursor, window size. Text written
// afterwards is dropped, since the process is ending.
void give_back() {
    leaving.store(true);
    if (!held_back.load()) restart_suspended_output();
    // A writer blocked on a stopped terminal keeps the lock: the give-back goes on without it,
    // since `leaving` keeps every other writer from starting and the process is ending.
    const auto lock = lock_within(writer_wait);
    static std::atomic<bool> given_back{false};
    if (given_back.exchange(true)) return;
    // Held back, the terminal has been given back already, and is perhaps the shell's now.
    if (held_back.load()) return;
    write_before_deadline(STDOUT_FILENO, filter.flush() + sequence_giving_back());
}

// Before a stop: the terminal goes back to the shell as it was.
void let_go() {
    if (held_back.exchange(true)) return;
    restart_suspended_output();
    // As at exit, a writer stuck on a stopped terminal does not hold up the stop for long.
    const auto lock = lock_within(writer_wait);
    if (leaving.load()) return;
    write_before_deadline(STDOUT_FILENO, sequence_giving_back());
}

// After a continue, once the terminal is ours again (fg): the console set up as before and its
// picture drawn again, with the size as it is now to give back later.
void take_back() {
    if (leaving.load() || !held_back.load() || !job_control::in_foreground(STDOUT_FILENO)) return;
    std::lock_guard<std::mutex> lock(output_mutex);
    if (leaving.load() || !held_back.load()) return;
    std::string sequence;
    if (console.open) {
        console.remember_size();
        sequence += resize_request(console.rows, console.columns) + "\x1b[?1049h" + sequence_clearing(console.rows) +
                    picture.draw();
        filter.moved_to(picture.cursor_x());
    }
    if (cursor_changed && !cursor_visible) sequence += "\x1b[?25l";
    held_back.store(false);
    write_all(STDOUT_FILENO, sequence);
}

// A player started in the background (`&`) sets up nothing until it is brought to the
// foreground (output_mutex held).
void hold_back_in_background() {
    if (!job_control::in_foreground(STDOUT_FILENO)) held_back.store(true);
}

}  // namespace

bool install(bool with_console) {
    static const bool installed = [] {
        // From the start, not from the first change: giving back also flushes a character cut
        // off at the end and drops text written after it.
        if (!exit_guard::enlist(exit_guard::Stage::terminal_output, give_back)) return false;
        job_control::enlist(job_control::Order::terminal_output, let_go, take_back);
        // Output that cannot be written (a pipe whose reader is gone) is dropped as on Windows:
        // SIGPIPE would end the player without giving the terminal back. An inherited
        // disposition other than the default stays.
        struct sigaction pipe_action {};
        if (sigaction(SIGPIPE, nullptr, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL &&
            (pipe_action.sa_flags & SA_SIGINFO) == 0) {
            std::signal(SIGPIPE, SIG_IGN);
        }
        // Text must reach the terminal at once: the screen moves the cursor between pieces.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        // Never destroyed: the standard streams are flushed after static objects are gone.
        if (isatty(STDOUT_FILENO) == 1) std::cout.rdbuf(new TerminalText(STDOUT_FILENO));
        if (isatty(STDERR_FILENO) == 1) std::cerr.rdbuf(new TerminalText(STDERR_FILENO));
        return true;
    }();
    if (installed && with_console) console_allowed.store(true);
    return installed;
}

bool console_started() { return console_allowed.load(); }

void move_cursor(int x, int y) {
    std::lock_guard<std::mutex> lock(output_mutex);
    if (leaving.load()) return;
    if (console.open) {
        x = std::min(x, console.columns - 1);
        y = std::min(y, console.rows - 1);
    }
    send(csi(y + 1, x + 1, 'H'));
    if (console.open) picture.move_to(x, y);
    filter.moved_to(x);
}

void show_cursor(bool visible) {
    std::lock_guard<std::mutex> lock(output_mutex);
    if (leaving.load()) return;
    hold_back_in_background();
    cursor_changed = true;
    cursor_visible = visible;
    send(visible ? "\x1b[?25h" : "\x1b[?25l");
}

bool open_console(int columns, int rows) {
    if (!console_allowed.load() || isatty(STDOUT_FILENO) != 1) return false;
    std::lock_guard<std::mutex> lock(output_mutex);
    if (leaving.load()) return false;
    hold_back_in_background();
    // A terminal that keeps its size gets the console in its top-left corner.
    std::string sequence = resize_request(rows, columns);
    if (!console.open) {
        console.remember_size();
        sequence += "\x1b[?1049h";
    }
    send(sequence + sequence_clearing(rows));
    console.open = true;
    console.columns = columns;
    console.rows = rows;
    picture.reset(columns, rows);
    filter.set_columns(columns);
    filter.moved_to(0);
    return true;
}

}  // namespace console_output
