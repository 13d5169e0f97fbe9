#include "platform/text_lines.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char ctrl_z = 0x1A;
}

bool read_text_line(std::FILE* in, std::string& line) {
    line.clear();
    if (in == nullptr) {
        return false;
    }
    // Only the raw bytes up to the line end are gathered here; TextLines applies the rules.
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') {
            break;
        }
        if (c == ctrl_z) {
            // Nothing after Ctrl+Z is readable, as in text mode: drain the stream so that every
            // later read finds its end (works on pipes, where seeking does not).
            while (std::getc(in) != EOF) {
            }
            break;
        }
    }
    TextLines lines(line);
    std::string_view first;
    if (!lines.next(first)) {
        line.clear();
        return false;
    }
    // The first line starts where the gathered bytes start, so cutting them to its length is
    // taking it.
    line.resize(first.size());
    return true;
}

TextLines::TextLines(std::string_view text) : rest_(text.substr(0, text.find(ctrl_z))) {}

bool TextLines::next(std::string_view& line) {
    if (rest_.empty()) {
        return false;
    }
    const void* lf = std::memchr(rest_.data(), '\n', rest_.size());
    if (lf == nullptr) {
        line = rest_;
        rest_ = {};
        return true;
    }
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lf) - rest_.data());
    line = rest_.substr(0, n);
    rest_.remove_prefix(n + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return true;
}

std::size_t TextLines::upper_bound() const {
    // memchr goes through many bytes at a time; a byte-wise count cost a fifth of a big load.
    std::size_t lines = 1;
    const char* p = rest_.data();
    const char* const end = p + rest_.size();
    while (const void* lf = p == end ? nullptr : std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        p = static_cast<const char*>(lf) + 1;
        ++lines;
    }
    return lines;
}
