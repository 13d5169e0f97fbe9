/*
 * Renders lyric lines as LRC text, stopping before any line that would overrun the byte limit.
 */
#include "lrc_text.h"

#include <cstdio>

std::string lrc_text(const std::vector<linelrc>& lines, std::size_t max_bytes) {
    std::string text;
    for (const linelrc& line : lines) {
        const long long ms = line.t.tot < 0 ? 0 : line.t.tot;
        char tag[40];
        // 83456 ms gives [01:23.45]; hundredths are truncated.
        const int tag_size =
            std::snprintf(tag, sizeof tag, "[%02lld:%02lld.%02lld]", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        const std::size_t size = static_cast<std::size_t>(tag_size) + line.word.size() + 1;
        // Subtracting avoids overflow, since text never exceeds max_bytes.
        if (size > max_bytes - text.size()) break;
        text.append(tag, static_cast<std::size_t>(tag_size));
        text += line.word;
        text += '\n';
    }
    return text;
}
