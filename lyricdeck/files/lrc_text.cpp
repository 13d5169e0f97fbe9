#include "lrc_text.h"

#include <cstdio>

std::string lrc_text(const std::vector<linelrc>& lines) {
    std::string text;
    for (const linelrc& line : lines) {
        const long long ms = line.t.tot < 0 ? 0 : line.t.tot;
        char tag[40];
        std::snprintf(tag, sizeof tag, "[%02lld:%02lld.%02lld]", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        text += tag;
        text += line.word;
        text += '\n';
    }
    return text;
}
