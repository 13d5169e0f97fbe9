#include "lyric_lines.h"

#include <algorithm>
#include <string>

#include "large_array.h"
#include "platform/heap_advice.h"
#include "platform/text_lines.h"
#include "time_key.h"
#include "time_order.h"

std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

namespace {

// A kept line while a file is read: its stamp but for the total, made again from the parts, and
// where its text is in the file.
struct Parsed {
    int mi;
    int s;
    double s2;
    std::string_view word;
};

bool before(const Parsed& x, const Parsed& y) {
    if (x.mi != y.mi) return x.mi < y.mi;
    if (x.s != y.s) return x.s < y.s;
    return x.s2 < y.s2;
}

// Lines ahead of the one being copied whose records and texts are fetched into the cache: in
// time order a file's lines come from all over it.
constexpr std::size_t lines_ahead = 8;

}  // namespace

// Parsed in place first into small records that point into the text, then put in order by their
// stamps alone, so that each line is built once, in its place, with its text copied once, and
// `lines` is reserved exactly.
void read_lyric_lines(std::string_view text_bytes, std::vector<linelrc>& lines) {
    const std::string_view bytes = without_byte_order_mark(text_bytes);
    TextLines text_lines(bytes, LoneCr::ends_line);
    LargeArray<Parsed> parsed;
    // Never more than a file of this size can hold: the shortest line kept, "[0]x" and its
    // line feed, takes five bytes.
    parsed.reserve(std::min(text_lines.upper_bound(), bytes.size() / 5 + 1));
    std::string_view text;
    Time time;
    std::string_view word;
    bool in_order = true;
    while (text_lines.next(text)) {
        if (parse_lyric_line(text, time, word) && !word.empty()) {
            const Parsed line{time.mi, time.s, time.s2, word};
            in_order = in_order && (parsed.empty() || !before(line, parsed.back()));
            parsed.push_back(line);
        }
    }
    // Stable, so that lines under one stamp (a line and its translation) keep their file order.
    LargeArray<std::size_t> order;
    // A song's few hundred lines sort faster in place than the radix sort sets up its tables.
    constexpr std::size_t few_lines = 1024;
    if (!in_order) {
        if (parsed.size() <= few_lines) {
            std::stable_sort(parsed.begin(), parsed.end(), before);
        } else {
            const auto key_at = [&](std::size_t i) { return time_key(parsed[i].mi, parsed[i].s, parsed[i].s2); };
            order = stable_time_order(TimeKeys(parsed.size(), key_at));
        }
    }
    lines.reserve(parsed.size());
    advise_huge_pages(lines.data(), lines.capacity() * sizeof(linelrc));
    // The texts are most of what a load allocates; the page faults under them cost more than
    // the parsing, unless the heap they come from has huge pages.
    constexpr std::size_t lines_per_heap_check = 1024;
    advise_heap_growth();
    const auto kept_at = [&](std::size_t i) -> const Parsed& { return parsed[order.empty() ? i : order[i]]; };
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (i % lines_per_heap_check == lines_per_heap_check - 1) advise_heap_growth();
        if (!order.empty() && i + 2 * lines_ahead < order.size()) __builtin_prefetch(&parsed[order[i + 2 * lines_ahead]]);
        if (i + lines_ahead < parsed.size()) __builtin_prefetch(kept_at(i + lines_ahead).word.data());
        const Parsed& kept = kept_at(i);
        Time t;
        t.mi = kept.mi;
        t.s = kept.s;
        t.s2 = kept.s2;
        t.tot = Time::total(kept.mi, kept.s, kept.s2);
        // Made apart and moved in, so that a long text's block is as long as the text.
        lines.emplace_back(t).word = std::string(kept.word);
    }
}

bool holds_lyric_line(std::string_view text) {
    TextLines text_lines(without_byte_order_mark(text), LoneCr::ends_line);
    std::string_view line;
    Time time;
    std::string_view word;
    while (text_lines.next(line)) {
        if (parse_lyric_line(line, time, word) && !word.empty()) return true;
    }
    return false;
}
