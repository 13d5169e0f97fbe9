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

namespace {

// Calls `found(at)` for every `c` in `text`. memchr goes through many bytes at a time; a
// byte-wise count cost a fifth of a big load.
template <class Found>
void each_of(std::string_view text, char c, const Found& found) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* hit = p == end ? nullptr : std::memchr(p, c, static_cast<std::size_t>(end - p))) {
        p = static_cast<const char*>(hit) + 1;
        found(p - 1);
    }
}

}  // namespace

std::size_t TextLines::upper_bound() const {
    std::size_t ends = 1;
    each_of(rest_, '\n', [&](const char*) { ++ends; });
    if (lone_cr_ == LoneCr::ends_line) {
        // A CR LF ends one line, not two: a Windows file reserves for its lines, not twice them.
        const char* const end = rest_.data() + rest_.size();
        each_of(rest_, '\r', [&](const char* cr) { ends += cr + 1 == end || cr[1] != '\n'; });
    }
    return ends;
}
