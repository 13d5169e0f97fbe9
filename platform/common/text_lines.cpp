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

TextLines::TextLines(std::string_view text, LoneCr lone_cr)
    : rest_(text.substr(0, text.find(ctrl_z))), lone_cr_(lone_cr) {}

bool TextLines::next(std::string_view& line) {
    if (rest_.empty()) {
        return false;
    }
    const void* lf = std::memchr(rest_.data(), '\n', rest_.size());
    const std::size_t n = lf == nullptr ? rest_.size() : static_cast<std::size_t>(static_cast<const char*>(lf) - rest_.data());
    if (lone_cr_ == LoneCr::ends_line) {
        // Only within the line found: a CR LF file costs one short search per line.
        const void* cr = std::memchr(rest_.data(), '\r', n);
        const std::size_t at = cr == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(cr) - rest_.data());
        if (at + 1 < n || (at + 1 == n && lf == nullptr)) {
            line = rest_.substr(0, at);
            rest_.remove_prefix(at + 1);
            return true;
        }
    }
    if (lf == nullptr) {
        line = rest_;
        rest_ = {};
        return true;
    }
    line = rest_.substr(0, n);
    rest_.remove_prefix(n + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return true;
}

std::size_t TextLines::upper_bound() const {
    // Blocks of a fixed size, which the compiler counts many bytes at a time; memchr for each
    // line end cost more than splitting the lines.
    const char* p = rest_.data();
    const std::size_t n = rest_.size();
    const bool cr_ends = lone_cr_ == LoneCr::ends_line;
    // A CR LF ends one line, not two: only a CR with no LF after it counts.
    const auto ends_at = [&](std::size_t i) {
        return (p[i] == '\n') | (cr_ends & (p[i] == '\r') & (i + 1 == n || p[i + 1] != '\n'));
    };
    constexpr std::size_t block = 64;
    std::size_t ends = 1;
    std::size_t i = 0;
    // Each block with one byte of the next, so that a CR at its end sees what follows it.
    for (; i + block < n; i += block) {
        unsigned in_block = 0;
        for (std::size_t k = i; k < i + block; ++k) {
            in_block += (p[k] == '\n') | (cr_ends & (p[k] == '\r') & (p[k + 1] != '\n'));
        }
        ends += in_block;
    }
    for (; i < n; ++i) ends += ends_at(i);
    return ends;
}
