/*
 * Splits one lyrics-file line into the time in its first bracket pair and the text after it;
 * Getlinelrc wraps the in-place parser and copies the text.
 */
#include "lyric_line.h"

bool operator<(linelrc x, linelrc y) { return x.t < y.t; }

bool parse_lyric_line(std::string_view s, Time& time, std::string_view& word) {
    const std::size_t left = s.find('[');
    const std::size_t right = s.find(']');
    // Only the first pair counts: any text after it, later time tags included, becomes the word.
    if (left == std::string_view::npos || right == std::string_view::npos || left > right) {
        return false;
    }
    auto parsed = Time::parse(s.substr(left + 1, right - left - 1));
    if (!parsed) {
        // Metadata tags ([ti:...], [offset:...]) and tags that are not times.
        return false;
    }
    time = *parsed;
    word = s.substr(right + 1);
    return true;
}

std::pair<linelrc, bool> Getlinelrc(std::string s) {
    Time time;
    std::string_view word;
    if (!parse_lyric_line(s, time, word)) {
        return {linelrc(), true};
    }
    linelrc line(time);
    line.word = word;
    return {std::move(line), false};
}
