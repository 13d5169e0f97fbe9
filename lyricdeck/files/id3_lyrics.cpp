// Lyrics in ID3v2.2, v2.3 and v2.4 tags: USLT (unsynchronised text, read when it is LRC) and
// SYLT with stamps in ms; at the start of an MP3, or in the "id3 " chunk of a WAV file.
#include <algorithm>
#include <optional>
#include <string_view>

#include "id3_frames.h"
#include "tag_lyrics.h"
#include "tag_text.h"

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

// SYLT: encoding, language, stamp format, content type, description, then text and a 32-bit
// stamp for each line. A text starting with a line feed starts a line; when some do, the
// others are syllables that go on the line before.
std::optional<TagLyrics> synced(std::string_view body) {
    constexpr char stamps_in_ms = 2;
    if (body.size() < 6 || static_cast<unsigned char>(body[0]) > 3 || body[4] != stamps_in_ms) return std::nullopt;
    const Id3Encoding encoding = encoding_of(body[0]);
    body.remove_prefix(6);
    bool big_endian = false;
    take_id3_string(body, encoding, big_endian);
    std::vector<SyncedText> entries;
    bool marks_lines = false;
    while (!body.empty()) {
        std::string text = take_id3_string(body, encoding, big_endian);
        if (body.size() < 4) break;
        const std::uint32_t ms = be(body, 0, 4);
        body.remove_prefix(4);
        marks_lines = marks_lines || (!text.empty() && (text[0] == '\n' || text[0] == '\r'));
        entries.push_back({ms, std::move(text)});
    }
    TagLyrics found;
    for (SyncedText& entry : entries) {
        const bool starts_line = !marks_lines || found.synced.empty() ||
                                 (!entry.text.empty() && (entry.text[0] == '\n' || entry.text[0] == '\r'));
        if (starts_line) {
            found.synced.push_back({entry.ms, {}});
        }
        found.synced.back().text += entry.text;
    }
    // A line of the window holds no line ends.
    for (SyncedText& line : found.synced) {
        std::string& t = line.text;
        const std::size_t first = t.find_first_not_of("\r\n");
        t.erase(0, first == std::string::npos ? t.size() : first);
        t.erase(t.find_last_not_of("\r\n") + 1);
        for (char& c : t) {
            if (c == '\r' || c == '\n') c = ' ';
        }
    }
    return found;
}

}  // namespace

std::vector<TagLyrics> id3_lyrics(TagSource& in, std::uint64_t at, std::uint64_t end) {
    std::vector<TagLyrics> synced_found;
    std::vector<TagLyrics> unsynced_found;
    walk_id3_frames(in, at, end, [&](const Id3Frame& frame) {
        const bool is_synced = frame.id == "SYLT";
        if (is_synced || frame.id == "USLT") {
            if (auto found = is_synced ? synced(frame.body) : unsynced(frame.body)) {
                (is_synced ? synced_found : unsynced_found).push_back(std::move(*found));
            }
        }
        return true;
    });
    for (TagLyrics& found : unsynced_found) synced_found.push_back(std::move(found));
    return synced_found;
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
