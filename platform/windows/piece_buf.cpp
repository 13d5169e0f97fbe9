#include "piece_buf.h"

#include <utility>

// No put area: every character passes through overflow or xsputn, under the lock.
PieceBuf::PieceBuf(Sink sink) : sink_(std::move(sink)) {}

PieceBuf::int_type PieceBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    piece_ += traits_type::to_char_type(c);
    return c;
}

std::streamsize PieceBuf::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    piece_.append(s, static_cast<std::size_t>(n));
    return n;
}

int PieceBuf::sync() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (piece_.empty()) {
        return 0;
    }
    std::string piece = std::move(piece_);
    piece_.clear();
    sink_(piece);
    return 0;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}
