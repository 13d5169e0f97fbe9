// A recorded console: standard output and error captured from the C++ streams, cursor moves
// and settings in one transcript, and the 45 x 4 window drawn from it by the shared picture.
#include <algorithm>
#include <iostream>
#include <mutex>
#include <streambuf>

#include "fake.h"
#include "journal.h"
#include "platform/console_picture.h"
#include "platform/console_text.h"

namespace fake {

Console console;

namespace {

constexpr int columns = 45;
constexpr int rows = 4;
const HANDLE console_handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x10));
const HANDLE redirected_handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x20));

// Text of either stream, or a cursor move: both streams draw on the one console.
struct Piece {
    enum class Kind { out, err, move };
    Kind kind;
    std::string text;
    COORD at;
    bool is_move() const { return kind == Kind::move; }
};

std::recursive_mutex m;
std::vector<Piece> pieces;
std::string err_text;
Console::Output output_kind = Console::Output::console;
CONSOLE_CURSOR_INFO cursor_info{25, TRUE};
UINT cp = 437;

class Capture : public std::streambuf {
public:
    explicit Capture(bool is_err) : is_err_(is_err) {}

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            char ch = static_cast<char>(c);
            xsputn(&ch, 1);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::string text(s, static_cast<std::size_t>(n));
        if (is_err_) {
            console.write_err(text);
        } else {
            console.write_out(text);
        }
        return n;
    }

private:
    bool is_err_;
};

Capture out_capture(false);
Capture err_capture(true);
std::streambuf* saved_out = nullptr;
std::streambuf* saved_err = nullptr;

bool is_console(HANDLE h) { return h == console_handle && output_kind == Console::Output::console; }

}  // namespace

void Console::reset() {
    std::lock_guard<std::recursive_mutex> lock(m);
    pieces.clear();
    err_text.clear();
    output_kind = Output::console;
    cursor_info = {25, TRUE};
    cp = 437;
    if (saved_out == nullptr) {
        saved_out = std::cout.rdbuf(&out_capture);
        saved_err = std::cerr.rdbuf(&err_capture);
    }
}

void Console::release() {
    std::lock_guard<std::recursive_mutex> lock(m);
    if (saved_out != nullptr) {
        std::cout.rdbuf(saved_out);
        std::cerr.rdbuf(saved_err);
        saved_out = saved_err = nullptr;
    }
}

void Console::set_output(Output kind) {
    std::lock_guard<std::recursive_mutex> lock(m);
    output_kind = kind;
}

Console::Output Console::output() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return output_kind;
}

std::string Console::out() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    std::string all;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Kind::out) all += p.text;
    }
    return all;
}

std::string Console::err() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return err_text;
}

std::vector<std::string> Console::transcript() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    std::vector<std::string> lines;
    for (const Piece& p : pieces) {
        if (p.is_move()) {
            lines.push_back("move " + std::to_string(p.at.X) + "," + std::to_string(p.at.Y));
        } else if (p.kind == Piece::Kind::out) {
            lines.push_back("text " + p.text);
        }
    }
    return lines;
}

std::string Console::picture() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    // Replayed as the posix layer draws: text through the filter into the shared picture, and
    // a move ends any character cut off before it.
    console_text::Filter filter;
    filter.set_columns(columns);
    console_text::ConsolePicture shown;
    shown.reset(columns, rows);
    for (const Piece& p : pieces) {
        if (p.is_move()) {
            shown.feed(filter.flush());
            shown.move_to(p.at.X, p.at.Y);
            filter.moved_to(std::min<int>(p.at.X, columns - 1));
        } else {
            shown.feed(filter.feed(p.text.data(), p.text.size()));
        }
    }
    shown.feed(filter.flush());
    std::string picture;
    for (int r = 0; r < rows; ++r) {
        picture += shown.row(r);
        if (r + 1 < rows) picture += "\n";
    }
    return picture;
}

CONSOLE_CURSOR_INFO Console::cursor() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return cursor_info;
}

void Console::set_cursor(CONSOLE_CURSOR_INFO info) {
    std::lock_guard<std::recursive_mutex> lock(m);
    cursor_info = info;
}

UINT Console::code_page() const {
    std::lock_guard<std::recursive_mutex> lock(m);
    return cp;
}

void Console::write_out(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(m);
    if (!pieces.empty() && pieces.back().kind == Piece::Kind::out) {
        pieces.back().text += text;
    } else {
        pieces.push_back({Piece::Kind::out, text, {0, 0}});
    }
}

void Console::write_err(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(m);
    err_text += text;
    pieces.push_back({Piece::Kind::err, text, {0, 0}});
}

void Console::move(COORD where) {
    std::lock_guard<std::recursive_mutex> lock(m);
    pieces.push_back({Piece::Kind::move, "", where});
}

void Console::set_code_page(UINT code_page) {
    std::lock_guard<std::recursive_mutex> lock(m);
    cp = code_page;
}

}  // namespace fake

HANDLE GetStdHandle(DWORD which) {
    if (which != STD_OUTPUT_HANDLE && which != STD_ERROR_HANDLE && which != STD_INPUT_HANDLE) {
        return INVALID_HANDLE_VALUE;
    }
    switch (fake::console.output()) {
        case fake::Console::Output::console: return fake::console_handle;
        case fake::Console::Output::redirected: return fake::redirected_handle;
        case fake::Console::Output::invalid: break;
    }
    return INVALID_HANDLE_VALUE;
}

BOOL SetConsoleCursorPosition(HANDLE h, COORD where) {
    if (!fake::is_console(h)) return FALSE;
    fake::console.move(where);
    return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE h, CONSOLE_CURSOR_INFO* info) {
    if (!fake::is_console(h) || info == nullptr) return FALSE;
    *info = fake::console.cursor();
    return TRUE;
}

BOOL SetConsoleCursorInfo(HANDLE h, const CONSOLE_CURSOR_INFO* info) {
    if (!fake::is_console(h) || info == nullptr) return FALSE;
    fake::console.set_cursor(*info);
    fake::note("cursor size " + std::to_string(info->dwSize) + (info->bVisible ? " shown" : " hidden"));
    return TRUE;
}

BOOL SetConsoleOutputCP(UINT code_page) {
    fake::console.set_code_page(code_page);
    fake::note("code page " + std::to_string(code_page));
    return TRUE;
}
