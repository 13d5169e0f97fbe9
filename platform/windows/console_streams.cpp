// Each piece of text written to std::cout or std::cerr reaches a console in one WriteFile.
//
// The C runtime re-encodes what it writes to a console (through the current locale), and
// some consoles decode each write on its own: either way UTF-8 text through printf, fputc or
// the standard streams can come out garbled, or lose a character split between two writes.
// One WriteFile of the whole piece on the console handle shows it as written, its control
// characters neutralised. Files and pipes still get their exact bytes through the C runtime.
#include "console_streams.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console_region.h"
#include "piece_buf.h"
#include "platform/console_text.h"
#include "platform/seam.h"

namespace {

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// The handle is looked up for every piece: freopen may point the stream at the console later.
void write_piece(std::FILE* file, const std::string& piece) {
    std::fflush(file);
    const int fd = _fileno(file);
    const HANDLE h = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!is_console(h)) {
        std::fwrite(piece.data(), 1, piece.size(), file);
        std::fflush(file);
        return;
    }
    // Lyric text must not drive the console, whether or not it takes control sequences.
    console_text::Filter filter;
    console_region::write(h, with_crlf(filter.feed(piece.data(), piece.size()) + filter.flush()));
}

// Never destroyed: detached threads may write until the process ends.
PieceBuf* const out_buf = new PieceBuf([](const std::string& piece) { write_piece(stdout, piece); });
PieceBuf* const err_buf = new PieceBuf([](const std::string& piece) { write_piece(stderr, piece); });

struct Install {
    Install() {
        std::cout.rdbuf(out_buf);
        std::cerr.rdbuf(err_buf);
        // Flushing after every insertion would split a message from its line end.
        std::cerr.unsetf(std::ios::unitbuf);
    }
} install;

}  // namespace

void flush_console_text() {
    std::cout.flush();
    std::cerr.flush();
}

void end_process(int code) {
    try {
        log_line("ends: code " + std::to_string(code));
    } catch (...) {
        // Out of memory: ended all the same, without the line.
    }
    flush_console_text();
    std::fflush(nullptr);
    console_region::give_back();
    std::_Exit(code);
}
