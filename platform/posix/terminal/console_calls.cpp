// The console calls on Linux: standard output, and ANSI control sequences when it is a terminal.
#include <unistd.h>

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

// The cursor and position calls answer only once the program has started the console.
bool is_console(HANDLE h) { return console_output::console_started() && is_terminal(h); }

std::mutex cursor_mutex;
CONSOLE_CURSOR_INFO cursor{25, TRUE};

}  // namespace

HANDLE GetStdHandle(DWORD which) {
    if (which == STD_INPUT_HANDLE) return handle_of(0);
    if (which == STD_OUTPUT_HANDLE) return handle_of(1);
    if (which == STD_ERROR_HANDLE) return handle_of(2);
    return INVALID_HANDLE_VALUE;
}

BOOL SetConsoleCursorPosition(HANDLE h, COORD where) {
    if (!is_console(h) || where.X < 0 || where.Y < 0) return FALSE;
    console_output::move_cursor(where.X, where.Y);
    return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE h, CONSOLE_CURSOR_INFO* info) {
    if (!is_console(h) || info == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(cursor_mutex);
    *info = cursor;
    return TRUE;
}

BOOL SetConsoleCursorInfo(HANDLE h, const CONSOLE_CURSOR_INFO* info) {
    if (!is_console(h) || info == nullptr) return FALSE;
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
