// The console calls on Linux: standard output, and ANSI control sequences when it is a terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "console_output.h"
#include "exit/exit_guard.h"
#include "platform/console_size_command.h"
#include "platform/seam.h"

namespace {

// Handles are the file descriptor plus one, so that 0 stays distinct from a valid handle.
HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd + 1)); }
int fd_of(HANDLE h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h)) - 1; }

bool is_terminal(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr && fd_of(h) >= 0 && isatty(fd_of(h)) == 1; }

std::mutex cursor_mutex;
CONSOLE_CURSOR_INFO cursor{25, TRUE};

// Before main: text must reach the terminal at once (the screen moves the cursor between
// pieces), and text that reaches a terminal must not drive it. Output that cannot be written
// (a pipe whose reader is gone) is dropped as on Windows: SIGPIPE would end the player
// without giving the terminal back. An inherited disposition other than the default stays.
struct TerminalStreams {
    TerminalStreams() {
        struct sigaction pipe_action {};
        if (sigaction(SIGPIPE, nullptr, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL &&
            (pipe_action.sa_flags & SA_SIGINFO) == 0) {
            std::signal(SIGPIPE, SIG_IGN);
        }
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        console_output::install();
    }
} terminal_streams;

}  // namespace

HANDLE GetStdHandle(DWORD which) {
    if (which == STD_INPUT_HANDLE) return handle_of(0);
    if (which == STD_OUTPUT_HANDLE) return handle_of(1);
    if (which == STD_ERROR_HANDLE) return handle_of(2);
    return INVALID_HANDLE_VALUE;
}

BOOL SetConsoleCursorPosition(HANDLE h, COORD where) {
    if (!is_terminal(h) || where.X < 0 || where.Y < 0) return FALSE;
    console_output::move_cursor(where.X, where.Y);
    return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE h, CONSOLE_CURSOR_INFO* info) {
    if (!is_terminal(h) || info == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(cursor_mutex);
    *info = cursor;
    return TRUE;
}

BOOL SetConsoleCursorInfo(HANDLE h, const CONSOLE_CURSOR_INFO* info) {
    if (!is_terminal(h) || info == nullptr) return FALSE;
    {
        std::lock_guard<std::mutex> lock(cursor_mutex);
        cursor = *info;
    }
    console_output::show_cursor(info->bVisible != FALSE);
    return TRUE;
}

BOOL SetConsoleOutputCP(UINT code_page) {
    // Terminals here speak UTF-8 already; other code pages are not offered.
    return code_page == 65001 ? TRUE : FALSE;
}

int run_console_command(const char* command) {
    const console_size size = parse_console_size_command(command);
    if (!size.valid) return 1;
    return console_output::open_console(size.columns, size.rows) ? 0 : 1;
}

const char* console_device_name() { return "/dev/tty"; }

void end_process(int code) {
    try {
        log_line("ends: code " + std::to_string(code));
    } catch (...) {
        // Out of memory: ended all the same, without the line.
    }
    std::fflush(nullptr);
    exit_guard::give_everything_back();
    std::_Exit(code);
}
