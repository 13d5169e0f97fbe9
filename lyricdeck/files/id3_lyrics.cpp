// Lyrics in ID3v2.2, v2.3 and v2.4 tags: USLT (unsynchronised text, read when it is LRC) and
// SYLT with stamps in ms; at the start of an MP3, or in the "id3 " chunk of a WAV file.
#include <algorithm>
#include <optional>
#include <string_view>

#include "id3_frames.h"
#include "large_array.h"
#include "lyric_lines.h"
#include "platform/heap_advice.h"
#include "tag_lyrics.h"
#include "tag_text.h"
#include "time_order.h"

namespace {

// A WAV file of many tiny chunks would otherwise cost a read each up to its end.
constexpr int most_chunks = 4096;

std::uint32_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

Id3Encoding encoding_of(char byte) {
    const auto e = static_cast<unsigned char>(byte);
    return e <= 3 ? static_cast<Id3Encoding>(e) : Id3Encoding::latin1;
}

// USLT: encoding, language, description, then the text.
std::optional<TagLyrics> unsynced(std::string_view body) {
    if (body.size() < 4 || static_cast<unsigned char>(body[0]) > 3) return std::nullopt;
    const Id3Encoding encoding = encoding_of(body[0]);
    body.remove_prefix(4);
    bool big_endian = false;
    take_id3_string(body, encoding, big_endian);
    TagLyrics found;
    found.text = take_id3_string(body, encoding, big_endian);
    return found;
}

Time time_of_ms(std::uint32_t ms) {
    Time t;
    t.mi = static_cast<int>(ms / 60000);
    t.s = static_cast<int>(ms / 1000 % 60);
    t.s2 = (ms % 1000) / 1000.0;
    t.tot = ms;
    return t;
}

bool starts_with_line_end(std::string_view text) { return !text.empty() && (text[0] == '\n' || text[0] == '\r'); }

// How many entries (a string, then its stamp) `entries` holds, counted without decoding them.
std::size_t entry_count(std::string_view entries, Id3Encoding encoding) {
    std::size_t count = 0;
    while (!entries.empty()) {
        entries.remove_prefix(id3_string_size(entries, encoding));
        if (entries.size() < 4) break;
        entries.remove_prefix(4);
        ++count;
    }
    return count;
}

// One line of a SYLT while it is read: its stamp, and where its text is in the decoded texts
// (a tag's text, decoded, fits in 32 bits).
struct SyncedLine {
    std::uint32_t ms;
    std::uint32_t at;
    std::uint32_t size;
};

// SYLT: encoding, language, stamp format, content type, description, then text and a 32-bit
// stamp for each entry. A text starting with a line feed starts a line; when some do, the
// others are syllables that go on the line before. The entries are decoded one after another
// into one text, so that a line of syllables is one span of it, then put in order as small
// records; each line is built once, in its place.
std::vector<linelrc> synced_lines(std::string_view body) {
    constexpr char stamps_in_ms = 2;
    if (body.size() < 6 || static_cast<unsigned char>(body[0]) > 3 || body[4] != stamps_in_ms) return {};
    const Id3Encoding encoding = encoding_of(body[0]);
    body.remove_prefix(6);
    bool big_endian = false;
    take_id3_string(body, encoding, big_endian);
    LargeArray<SyncedLine> found;
    found.reserve(entry_count(body, encoding));
    std::string texts;
    bool marks_lines = false;
    while (!body.empty()) {
        const std::string text = take_id3_string(body, encoding, big_endian);
        if (body.size() < 4) break;
        const std::uint32_t ms = be(body, 0, 4);
        body.remove_prefix(4);
        const bool marked = starts_with_line_end(text);
        const auto at = static_cast<std::uint32_t>(texts.size());
        texts += text;
        if (marked && !marks_lines && !found.empty()) {
            // Each entry so far had a line of its own: they were syllables of the first.
            found.resize(1);
            found[0].size = at;
        }
        marks_lines = marks_lines || marked;
        if (!marks_lines || marked || found.empty()) {
            found.push_back({ms, at, static_cast<std::uint32_t>(text.size())});
        } else {
            found.back().size += static_cast<std::uint32_t>(text.size());
        }
    }
    // A line of the window holds no line ends.
    std::size_t kept = 0;
    for (SyncedLine& line : found) {
        std::string_view t(texts.data() + line.at, line.size);
        const std::size_t first = t.find_first_not_of("\r\n");
        t.remove_prefix(first == std::string_view::npos ? t.size() : first);
        t.remove_suffix(t.empty() ? 0 : t.size() - 1 - t.find_last_not_of("\r\n"));
        line.at = static_cast<std::uint32_t>(t.data() - texts.data());
        line.size = static_cast<std::uint32_t>(t.size());
        for (std::size_t i = line.at; i < line.at + line.size; ++i) {
            if (texts[i] == '\r' || texts[i] == '\n') texts[i] = ' ';
        }
        if (line.size > 0) found[kept++] = line;
    }
    found.resize(kept);
    // Stable, so that lines under one stamp keep their order; a SYLT may hold millions in any order.
    LargeArray<std::size_t> order;
    const auto later = [](const SyncedLine& a, const SyncedLine& b) { return b.ms < a.ms; };
    if (std::adjacent_find(found.begin(), found.end(), later) != found.end()) {
        // Stamps in ms alone sort as the times made of them do.
        const auto key_at = [&](std::size_t i) { return TimeKey{found[i].ms, 0}; };
        order = stable_time_order(TimeKeys(found.size(), key_at));
    }
    // As for a lyrics file: the page faults under the lines and their texts cost most.
    std::vector<linelrc> lines;
    lines.reserve(found.size());
    advise_huge_pages(lines.data(), lines.capacity() * sizeof(linelrc));
    advise_heap_growth();
    // In time order the records come from all over: fetched into the cache some lines ahead.
    constexpr std::size_t lines_ahead = 16;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!order.empty() && i + lines_ahead < order.size()) __builtin_prefetch(&found[order[i + lines_ahead]]);
        const SyncedLine& line = found[order.empty() ? i : order[i]];
        lines.emplace_back(time_of_ms(line.ms)).word.assign(texts, line.at, line.size);
    }
    return lines;
}

}  // namespace

std::vector<TagLyrics> id3_lyrics(TagSource& in, std::uint64_t at, std::uint64_t end) {
    // A SYLT with lines comes before any USLT, so it ends the walk; of the USLT frames only the
    // first holding timed lines is kept.
    TagLyrics timed_by_tag;
    std::optional<TagLyrics> timed_text;
    const auto lyrics_frame = [](std::string_view id) { return id == "SYLT" || id == "USLT"; };
    // A tag that claims more than one read takes holds no lyrics, as for every container.
    walk_id3_frames(in, at, end, tag_read_cap, lyrics_frame, [&](const Id3Frame& frame) {
        if (frame.id == "SYLT") {
            timed_by_tag.synced = synced_lines(frame.body);
            return timed_by_tag.synced.empty();
        }
        if (frame.id == "USLT" && !timed_text) {
            if (auto found = unsynced(frame.body); found && holds_lyric_line(found->text)) timed_text = std::move(found);
        }
        return true;
    });
    std::vector<TagLyrics> found;
    if (!timed_by_tag.synced.empty()) {
        found.push_back(std::move(timed_by_tag));
    } else if (timed_text) {
        found.push_back(std::move(*timed_text));
    }
    return found;
}

std::vector<TagLyrics> wav_lyrics(TagSource& in) {
    std::string header;
    const std::uint64_t end = in.size();
    std::uint64_t at = 12;  // after "RIFF", its size and "WAVE"
    for (int chunks = 0; chunks < most_chunks && at <= end && end - at >= 8; ++chunks) {
        if (!in.read(at, 8, header)) break;
        std::uint32_t size = 0;
        for (int i = 7; i >= 4; --i) size = size << 8 | static_cast<unsigned char>(header[i]);
        at += 8;
        if (size > end - at) break;
        if (header.compare(0, 4, "id3 ") == 0 || header.compare(0, 4, "ID3 ") == 0) return id3_lyrics(in, at, at + size);
        at += size + (size & 1);  // chunks are padded to an even length
    }
    return {};
}
