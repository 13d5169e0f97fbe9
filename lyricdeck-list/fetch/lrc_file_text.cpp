/*
 * Turns LRCLIB's timed lyrics into .lrc text one line at a time: the time tags that open each line
 * are copied, one blank after each tag is dropped, and the rest of the line is kept.
 */
#include "lrc_file_text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the time tag "[mm:ss]" or "[mm:ss.xx]" at the start of `s`; 0 when there is none.
std::size_t time_tag_at(std::string_view s) {
    std::size_t i = 1;
    if (s.empty() || s[0] != '[') return 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && is_digit(s[i])) ++i;
        return i > from;
    };
    if (!digits() || i >= s.size() || s[i] != ':') return 0;
    ++i;
    if (!digits()) return 0;
    // A fraction may follow a dot or a colon: in "[00:12.34] Words" the ']' is at index 9, so the
    // tag's length is 10.
    if (i < s.size() && (s[i] == '.' || s[i] == ':')) {
        ++i;
        if (!digits()) return 0;
    }
    return i < s.size() && s[i] == ']' ? i + 1 : 0;
}

}  // namespace

std::string lrc_file_text(std::string_view synced) {
    std::string out;
    out.reserve(synced.size() + 1);
    while (!synced.empty()) {
        const std::size_t end = synced.find('\n');
        std::string_view line = synced.substr(0, end);
        // A last line with no line feed takes the rest of the text, and still gets one below.
        synced.remove_prefix(end == std::string_view::npos ? synced.size() : end + 1);
        while (const std::size_t tag = time_tag_at(line)) {
            out += line.substr(0, tag);
            line.remove_prefix(tag);
            if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
        }
        (out += line) += '\n';
    }
    return out;
}
