// One timed lyric line and its parser, shared by the lyrics file reader and the tag reader.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "time.h"

/// One timed lyric line.
struct linelrc {
    Time t;
    std::string word;

    linelrc() : t(), word() {}
    explicit linelrc(Time time) : t(time), word() {}
};

/// The order of lyric lines: by time alone.
bool operator<(linelrc x, linelrc y);

/// Parses one lyrics-file line (without its line end); the flag is true when it was rejected.
std::pair<linelrc, bool> Getlinelrc(std::string s);

/// The time and the lyric text of one lyrics-file line, parsed in place (`word` points into
/// `s`); false when the line is rejected (no bracket pair, the first "]" before the first "[",
/// or a tag holding no time).
bool parse_lyric_line(std::string_view s, Time& time, std::string_view& word);
