// A console that keeps its size (no `mode` command, a refused resize, a pseudo console) would
// show the redraw's line feeds as rows moving down, old text beside shorter new rows, and
// whatever the resize command printed. A screen buffer of exactly the asked size behaves as a
// console of that size does, and leaves the console's own buffer, cursor and modes untouched.
#include "console_region.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/console_size_command.h"

namespace console_region {

namespace {

std::mutex region_mutex;
// Guarded by region_mutex, except that `open` is read without it once set.
HANDLE own_buffer = INVALID_HANDLE_VALUE;
HANDLE console_buffer = INVALID_HANDLE_VALUE;
COORD size{0, 0};
std::atomic<bool> open{false};
std::atomic<bool> given_back{false};

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// Closing the window or Ctrl+C: give the console back, then let Windows end the process.
BOOL WINAPI on_console_event(DWORD) {
    give_back();
    return FALSE;
}

// The window first: a buffer may never be smaller than the window showing it.
void fit(HANDLE buffer, SHORT columns, SHORT rows) {
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(buffer, TRUE, &window);
    SetConsoleScreenBufferSize(buffer, COORD{columns, rows});
    SetConsoleWindowInfo(buffer, TRUE, &window);
}

bool open_buffer() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!is_console(out)) return false;
    const HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer == INVALID_HANDLE_VALUE) return false;
    if (SetConsoleActiveScreenBuffer(buffer) == 0) {
        CloseHandle(buffer);
        return false;
    }
    std::lock_guard<std::mutex> lock(region_mutex);
    console_buffer = out;
    own_buffer = buffer;
    // The core reaches the console through the standard handle: cursor moves and the cursor's
    // look then act on the buffer that is shown.
    SetStdHandle(STD_OUTPUT_HANDLE, buffer);
    open = true;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    return true;
}

void write_all(HANDLE h, const char* at, DWORD left) {
    while (left > 0) {
        DWORD written = 0;
        if (WriteFile(h, at, left, &written, nullptr) == 0 || written == 0) return;
        at += written;
        left -= written;
    }
}

// A line feed on the last row scrolls the buffer by the console API rather than by the
// console's own handling of the character: some consoles (Wine's on a terminal) then redraw
// only the new text and leave the old rows' tails on the screen.
void line_feed(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(buffer, &info) == 0) return;
    const SHORT last = static_cast<SHORT>(info.dwSize.Y - 1);
    if (info.dwCursorPosition.Y < last) {
        SetConsoleCursorPosition(buffer, COORD{0, static_cast<SHORT>(info.dwCursorPosition.Y + 1)});
        return;
    }
    // Rows 1 to the last up to row 0, then the last row blanked: no coordinate outside the
    // buffer, which not every console takes.
    const SMALL_RECT below_top{0, 1, static_cast<SHORT>(info.dwSize.X - 1), last};
    CHAR_INFO blank;
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = info.wAttributes;
    if (last > 0) ScrollConsoleScreenBufferW(buffer, &below_top, nullptr, COORD{0, 0}, &blank);
    DWORD done = 0;
    const DWORD width = static_cast<DWORD>(info.dwSize.X);
    FillConsoleOutputCharacterW(buffer, L' ', width, COORD{0, last}, &done);
    FillConsoleOutputAttribute(buffer, info.wAttributes, width, COORD{0, last}, &done);
    SetConsoleCursorPosition(buffer, COORD{0, last});
}

}  // namespace

void write(HANDLE console, const std::string& text) {
    const HANDLE buffer = output_for(console);
    if (buffer == INVALID_HANDLE_VALUE) return;
    if (buffer == console) {
        write_all(console, text.data(), static_cast<DWORD>(text.size()));
        return;
    }
    {
        // A console may give the buffer another size later (Wine's window when its frame
        // changes); the picture only holds while the buffer has the player's size.
        std::lock_guard<std::mutex> lock(region_mutex);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(buffer, &info) != 0 && (info.dwSize.X != size.X || info.dwSize.Y != size.Y)) {
            fit(buffer, size.X, size.Y);
        }
    }
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; from = lf + 1, lf = text.find('\n', from)) {
        write_all(buffer, text.data() + from, static_cast<DWORD>(lf - from));
        line_feed(buffer);
    }
    write_all(buffer, text.data() + from, static_cast<DWORD>(text.size() - from));
}

int resize(const char* command) {
    const console_size asked = parse_console_size_command(command);
    if (!asked.valid || open || !open_buffer()) return std::system(command);
    // Its output would land on the screen the player is about to draw on.
    const int result = std::system((std::string(command) + " >NUL 2>&1").c_str());
    std::lock_guard<std::mutex> lock(region_mutex);
    size = COORD{static_cast<SHORT>(asked.columns), static_cast<SHORT>(asked.rows)};
    fit(own_buffer, size.X, size.Y);
    return result;
}

HANDLE output_for(HANDLE console) {
    if (given_back) return INVALID_HANDLE_VALUE;
    if (!open) return console;
    std::lock_guard<std::mutex> lock(region_mutex);
    return own_buffer;
}

void give_back() {
    if (given_back.exchange(true)) return;
    std::lock_guard<std::mutex> lock(region_mutex);
    if (!open) return;
    // Blanked first: a console drawn on a terminal (Wine's) may not redraw the cells that the
    // switch back uncovers, and the lyrics would stay there after the player.
    DWORD done = 0;
    FillConsoleOutputCharacterW(own_buffer, L' ', static_cast<DWORD>(size.X) * static_cast<DWORD>(size.Y), COORD{0, 0},
                                &done);
    SetConsoleActiveScreenBuffer(console_buffer);
    SetStdHandle(STD_OUTPUT_HANDLE, console_buffer);
}

}  // namespace console_region

int run_console_command(const char* command) { return console_region::resize(command); }
