// Lyrics in ID3v2.2, v2.3 and v2.4 tags: USLT (unsynchronised text, read when it is LRC) and
// SYLT with stamps in ms; at the start of an MP3, or in the "id3 " chunk of a WAV file.
#include <algorithm>
#include <optional>
#include <string_view>

#include "tag_lyrics.h"
#include "tag_text.h"

namespace {

constexpr std::size_t header_size = 10;
// A WAV file of many tiny chunks would otherwise cost a read each up to its end.
constexpr int most_chunks = 4096;

std::uint32_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A 28-bit size in four bytes of seven bits; nothing when a top bit is set.
std::optional<std::uint32_t> syncsafe(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(b[at + i]);
        if (byte & 0x80) return std::nullopt;
        v = v << 7 | byte;
    }
    return v;
}

// Undoes unsynchronisation: each 0xFF 0x00 pair was 0xFF alone.
std::string resynchronised(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out += in[i];
        if (in[i] == '\xFF' && i + 1 < in.size() && in[i + 1] == '\0') ++i;
    }
    return out;
}

bool frame_id_valid(std::string_view id) {
    for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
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

struct Tag {
    int version = 0;
    bool unsynchronised = false;
    std::uint64_t frames = 0;  // where the frames start
    std::uint64_t end = 0;     // where the frames and padding end
};

// The frames of one tag in `in`, from `tag.frames` to `tag.end`: SYLT first, then USLT.
std::vector<TagLyrics> walk_frames(TagSource& in, const Tag& tag) {
    const bool v22 = tag.version == 2;
    const std::size_t frame_header = v22 ? 6 : 10;
    std::vector<TagLyrics> synced_found;
    std::vector<TagLyrics> unsynced_found;
    std::string header;
    std::string body;
    for (std::uint64_t at = tag.frames; tag.end - at >= frame_header;) {
        if (!in.read(at, frame_header, header)) break;
        const std::string_view id = std::string_view(header).substr(0, v22 ? 3 : 4);
        if (id[0] == '\0' || !frame_id_valid(id)) break;  // padding, or no frame
        std::uint32_t size = 0;
        if (v22) {
            size = be(header, 3, 3);
        } else if (tag.version == 3) {
            size = be(header, 4, 4);
        } else if (const auto safe = syncsafe(header, 4)) {
            size = *safe;
        } else {
            break;
        }
        at += frame_header;
        if (size > tag.end - at) break;  // a frame larger than its tag
        const std::uint64_t next = at + size;
        const bool is_synced = id == (v22 ? "SLT" : "SYLT");
        const bool is_unsynced = id == (v22 ? "ULT" : "USLT");
        if (!is_synced && !is_unsynced) {
            at = next;
            continue;
        }
        if (!in.read(at, size, body)) break;
        at = next;
        std::string_view data = body;
        bool frame_unsynchronised = false;
        if (tag.version == 3) {
            const auto flags = static_cast<unsigned char>(header[9]);
            if (flags & 0xC0) continue;  // compressed or encrypted
            if (flags & 0x20) data.remove_prefix(std::min<std::size_t>(1, data.size()));
        } else if (tag.version == 4) {
            const auto flags = static_cast<unsigned char>(header[9]);
            if (flags & 0x0C) continue;  // compressed or encrypted
            const std::size_t extra = (flags & 0x40 ? 1 : 0) + (flags & 0x01 ? 4 : 0);
            data.remove_prefix(std::min(extra, data.size()));
            frame_unsynchronised = tag.unsynchronised || (flags & 0x02);
        }
        std::string plain;
        if (frame_unsynchronised) {
            plain = resynchronised(data);
            data = plain;
        }
        if (auto found = is_synced ? synced(data) : unsynced(data)) {
            (is_synced ? synced_found : unsynced_found).push_back(std::move(*found));
        }
    }
    for (TagLyrics& found : unsynced_found) synced_found.push_back(std::move(found));
    return synced_found;
}

}  // namespace

std::vector<TagLyrics> id3_lyrics(TagSource& in, std::uint64_t at, std::uint64_t end) {
    std::string header;
    if (end < at || end - at < header_size || !in.read(at, header_size, header)) return {};
    if (header.compare(0, 3, "ID3") != 0) return {};
    Tag tag;
    tag.version = static_cast<unsigned char>(header[3]);
    const auto flags = static_cast<unsigned char>(header[5]);
    const std::optional<std::uint32_t> size = syncsafe(header, 6);
    if (tag.version < 2 || tag.version > 4 || !size || (tag.version == 2 && (flags & 0x40))) return {};
    // A tag cut off by the end of the file or of its chunk holds nothing.
    if (*size > end - at - header_size) return {};
    tag.frames = at + header_size;
    tag.end = tag.frames + *size;
    tag.unsynchronised = flags & 0x80;

    // Before v2.4 unsynchronisation covers the whole tag, frame headers included, so the
    // tag is read whole and the frames walked in memory.
    std::string whole;
    std::optional<TagBytes> plain;
    TagSource* frames = &in;
    if (tag.version < 4 && tag.unsynchronised) {
        if (!in.read(tag.frames, *size, whole)) return {};
        whole = resynchronised(whole);
        plain.emplace(whole);
        frames = &*plain;
        tag.frames = 0;
        tag.end = whole.size();
    }
    if ((flags & 0x40) && tag.version >= 3) {
        std::string extended;
        if (!frames->read(tag.frames, 4, extended)) return {};
        // v2.3 counts the bytes after the size, v2.4 the whole extended header.
        std::uint64_t length = 0;
        if (tag.version == 3) {
            length = std::uint64_t{be(extended, 0, 4)} + 4;
        } else if (const auto safe = syncsafe(extended, 0)) {
            length = *safe;
        }
        if (length < 4 || length > tag.end - tag.frames) return {};
        tag.frames += length;
    }
    return walk_frames(*frames, tag);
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
