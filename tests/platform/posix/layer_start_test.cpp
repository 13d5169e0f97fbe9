// The layer's start-up, each case in a fresh process whose standard input and output are a
// terminal of its own (a pty), without X or a session bus: which parts a start starts and in
// which order, that calls made without a start start nothing, and in which order the parts
// give back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "exit/exit_guard.h"
#include "mci_errors.h"
#include "media_test_support.h"
#include "platform/seam.h"
#include "start/layer_start.h"

namespace {

// Makes a pty the process's standard input and output; standard error stays the test's.
// Returns the master side, or -1.
int take_a_terminal() {
    // What the test's own output left in the buffer goes where it was meant to.
    std::fflush(stdout);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (terminal < 0 || dup2(terminal, STDIN_FILENO) < 0 || dup2(terminal, STDOUT_FILENO) < 0) return -1;
    close(terminal);
    return master;
}

// No X display, no Wayland session, no session bus: those parts stay absent.
void leave_the_desktop() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) unsetenv(name);
}

// Every kind of call the programs make, as a watcher thread or the screen would make it.
void call_everything() {
    (void)GetAsyncKeyState(VK_CONTROL);
    std::cout << "text" << std::flush;
    (void)GetConsoleWindow();
    (void)mciSendStringA("open \"/nonexistent/song.wav\" type mpegvideo alias song", nullptr, 0, nullptr);
}

bool handled(int signal_number) {
    struct sigaction action {};
    return sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler != SIG_DFL;
}

bool in_key_mode() {
    termios settings{};
    return tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_lflag & ECHO) == 0;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

struct Case {
    const char* name;
    bool start;  // false: the calls alone, no start
    PlatformParts parts;
    // What is there afterwards.
    const char* started;  // in order
    bool exit_guard;      // SIGINT handled
    bool output;          // std::cout filtered for the terminal
    bool console;         // the cursor calls answer
    bool keys;            // the terminal in key mode
    bool media;           // media commands answer
    int threads;          // started by the layer
};

PlatformParts parts_of(bool text, bool console, bool keys, bool window, bool desktop, bool media) {
    PlatformParts parts;
    parts.text = text;
    parts.console = console;
    parts.keys = keys;
    parts.window = window;
    parts.desktop = desktop;
    parts.media = media;
    return parts;
}

// The observed state in one line, to compare with the case's.
std::string observed(std::streambuf* own_output, int threads_before, bool console) {
    std::ostringstream out;
    out << "started: " << joined(layer_start::started()) << "; exit guard " << handled(SIGINT) << ", output "
        << (std::cout.rdbuf() != own_output) << ", console " << console << ", keys " << in_key_mode() << ", media "
        << (mciSendStringA("close nothing", nullptr, 0, nullptr) == mci_error::invalid_device_name) << ", threads "
        << thread_count() - threads_before;
    return out.str();
}

std::string expected(const Case& c) {
    std::ostringstream out;
    out << "started: " << c.started << "; exit guard " << c.exit_guard << ", output " << c.output << ", console "
        << c.console << ", keys " << c.keys << ", media " << c.media << ", threads " << c.threads;
    return out.str();
}

bool hide_cursor() {
    const CONSOLE_CURSOR_INFO hidden{25, FALSE};
    return SetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &hidden) == TRUE;
}

[[noreturn]] void run_case(const Case& c) {
    leave_the_desktop();
    if (take_a_terminal() < 0) {
        std::fprintf(stderr, "no pty\n");
        std::_Exit(2);
    }
    std::streambuf* const own_output = std::cout.rdbuf();
    const int threads_before = thread_count();
    if (c.start) start_platform(c.parts);
    call_everything();
    const bool console = hide_cursor();
    const std::string seen = observed(own_output, threads_before, console);
    if (seen != expected(c)) std::fprintf(stderr, "saw      %s\nexpected %s\n", seen.c_str(), expected(c).c_str());
    std::_Exit(seen == expected(c) ? 0 : 1);
}

TEST(LayerStartDeathTest, StartsTheNamedPartsInOrderAndACallAloneStartsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case cases[] = {
        // The calls alone, as before a start.
        {"no start", false, parts_of(true, true, true, true, true, true), "", false, false, false, false, false, 0},
        // textprobe: its text only; the terminal keeps its modes and the signals their defaults.
        {"text", true, parts_of(true, false, false, false, false, false), "terminal output", false, true, false, false,
         false, 0},
        {"keys", true, parts_of(false, false, true, false, false, false), "exit guard, terminal keys", true, false, false,
         true, false, 2},
        {"media", true, parts_of(false, false, false, false, false, true), "media", false, false, false, false, true, 0},
        // The player: whatever the system offers here, the exit guard first and the media last.
        {"player", true, parts_of(true, true, true, true, true, true), "exit guard, terminal output, terminal keys, media",
         true, true, true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(run_case(c), testing::ExitedWithCode(0), "");
    }
}

// Marks on standard error, one per stage, enlisted in the reverse of the stages' order.
void mark(const char* word) {
    const ssize_t written = write(STDERR_FILENO, word, std::char_traits<char>::length(word));
    (void)written;
}

void enlist_marks() {
    exit_guard::enlist(exit_guard::Stage::terminal_output, [] { mark("output "); });
    exit_guard::enlist(exit_guard::Stage::x_window, [] { mark("window "); });
    exit_guard::enlist(exit_guard::Stage::terminal_settings, [] { mark("settings "); });
}

void leave_after_marks(void (*leave)()) {
    leave_the_desktop();
    if (take_a_terminal() < 0) std::_Exit(2);
    start_platform(parts_of(true, true, true, true, true, true));
    enlist_marks();
    leave();
}

// The terminal's input mode comes back first (no output, never blocks), the window next, the
// terminal's output last (a stopped terminal may block it); exit() leaves the window alone,
// since it may run inside a library that holds the X connection's lock.
TEST(LayerStartDeathTest, PartsGiveBackStageByStage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct WayOut {
        const char* name;
        void (*leave)();
        const char* marks;
    };
    const WayOut ways[] = {
        {"end_process", [] { end_process(0); }, "^settings window output $"},
        {"exit()", [] { std::exit(0); }, "^settings output $"},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(leave_after_marks(way.leave), testing::ExitedWithCode(0), way.marks);
    }
}

[[noreturn]] void give_back_the_terminal() {
    leave_the_desktop();
    const int master = take_a_terminal();
    if (master < 0) std::_Exit(2);
    start_platform(parts_of(true, true, true, false, false, false));
    hide_cursor();
    const bool taken = in_key_mode();
    exit_guard::give_everything_back();
    // The pty hands bytes over a moment later: read until the cursor is back, within a second.
    std::string written;
    const std::string expected = "\x1b[?25l\x1b[?25h";
    pollfd ready{master, POLLIN, 0};
    while (written.size() < expected.size() && poll(&ready, 1, 1000) == 1) {
        char bytes[64];
        const ssize_t got = read(master, bytes, sizeof bytes);
        if (got <= 0) break;
        written.append(bytes, static_cast<std::size_t>(got));
    }
    const bool cursor_back = written == expected;
    if (!cursor_back) {
        std::fprintf(stderr, "the terminal got:");
        for (unsigned char byte : written) std::fprintf(stderr, " %02x", byte);
        std::fprintf(stderr, "\n");
    }
    std::_Exit(taken && !in_key_mode() && cursor_back ? 0 : 1);
}

// What the player changed in the terminal is given back: the input mode and the cursor.
TEST(LayerStartDeathTest, TheTerminalGetsItsModeAndCursorBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(give_back_the_terminal(), testing::ExitedWithCode(0), "");
}

}  // namespace
