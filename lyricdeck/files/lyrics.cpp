#include "lyrics.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "large_array.h"
#include "platform/heap_advice.h"
#include "platform/regular_file.h"
#include "platform/text_decoding.h"
#include "platform/text_lines.h"
#include "lyrics_fetch.h"
#include "tag_lyrics.h"
#include "time_order.h"

namespace {

// The text of a file without a UTF-8 byte-order mark at its start, which Windows editors write.
std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

}  // namespace

void LRC::clear() {
    pos.clear();
    s.clear();
    now = 0;
}

void LRC::read(std::string p) {
    // A file that fits in memory can still outgrow it while parsed: it then counts as one that
    // does not open, as one too large to read does.
    try {
        // A song named as its own lyrics file: the lyrics come from its tags.
        if (std::optional<std::vector<linelrc>> tagged = lyrics_from_tags(p)) {
            s = std::move(*tagged);
            pos = std::move(p);
            return;
        }
        FileBytes file;
        if (!file.read(p)) {
            clear();
            return;
        }
        read_bytes(std::move(p), file.text());
    } catch (const std::bad_alloc&) {
        clear();
    }
}

long long LRC::back_time() { return now < static_cast<int>(s.size()) ? s[now].t.tot : never; }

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

void LRC::read_bytes(std::string p, std::string_view file_bytes) {
    s.clear();
    pos = std::move(p);
    {
        // UTF-16 and legacy encodings become UTF-8 here; UTF-8 is read in place.
        std::string decoded;
        read_lyric_lines(to_utf8(file_bytes, decoded) ? decoded : file_bytes, s);
    }
    // The scratch arrays and the decoded text are gone; what the heap keeps free of them goes
    // back too, so that what stays is what the lines hold.
    constexpr std::size_t many_lines = 1 << 16;
    if (s.size() >= many_lines) give_back_free_heap();
}

namespace {

// The lyrics at `path` from what the readers fetched, as MP3_with_LRC reads them itself.
LRC fetched_lyrics(std::string path, Fetched fetched, std::string_view bytes) {
    LRC lyrics;
    try {
        if (fetched == Fetched::whole) {
            lyrics.read_bytes(std::move(path), bytes);
        } else if (fetched == Fetched::read_by_caller) {
            lyrics.read(std::move(path));  // never throws
        }
    } catch (const std::bad_alloc&) {
        lyrics.clear();
    }
    return lyrics;
}

PlaylistFile read_playlist_file(const std::string& id) {
    PlaylistFile list;
    FileBytes file;
    list.opened = file.read(id + ".txt");  // a file that does not open reads as an empty one
    // Notepad's "Unicode" is UTF-16; its paths are read as the same paths in UTF-8.
    std::string utf8;
    TextLines lines(without_byte_order_mark(utf16_to_utf8(file.text(), utf8) ? utf8 : file.text()));
    std::vector<std::string> lyrics_paths;
    std::vector<std::string> media_paths;
    lyrics_paths.reserve(lines.upper_bound() / 2);
    media_paths.reserve(lines.upper_bound() / 2);
    std::string_view lyrics_path;
    std::string_view media_path;
    while (lines.next(lyrics_path) && lines.next(media_path)) {
        lyrics_paths.emplace_back(lyrics_path);
        media_paths.emplace_back(media_path);
    }
    // Every lyrics file is read now, so that switching songs never waits for a disk; threads
    // fetch the bytes ahead while this one parses them in list order.
    list.entries.reserve(lyrics_paths.size());
    fetch_in_order(lyrics_paths, [&](std::size_t i, Fetched fetched, std::string_view bytes) {
        list.entries.emplace_back(fetched_lyrics(std::move(lyrics_paths[i]), fetched, bytes), std::move(media_paths[i]));
    });
    return list;
}

}  // namespace

PlaylistFile read_playlist(const std::string& id) {
    try {
        return read_playlist_file(id);
    } catch (const std::bad_alloc&) {
        return {};
    }
}
