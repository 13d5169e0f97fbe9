// Lyrics in Vorbis comments: FLAC's comment block, and the comment header of Ogg Vorbis and Ogg
// Opus, which may span pages. LYRICS first, then UNSYNCEDLYRICS.
#include <string_view>

#include "tag_lyrics.h"

namespace {

// Bounds the reads of a file whose blocks or pages are many and tiny.
constexpr int most_blocks = 4096;
constexpr int most_pages = 4096;

std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// A comment list: vendor string, count, then "NAME=value" strings, each after its length.
std::vector<TagLyrics> comment_lyrics(std::string_view body) {
    std::vector<TagLyrics> lyrics;
    std::vector<TagLyrics> unsynced;
    if (body.size() < 4 || le32(body, 0) > body.size() - 4) return {};
    body.remove_prefix(4 + le32(body, 0));
    if (body.size() < 4) return {};
    std::uint32_t count = le32(body, 0);
    body.remove_prefix(4);
    for (; count > 0 && body.size() >= 4; --count) {
        const std::uint32_t length = le32(body, 0);
        if (length > body.size() - 4) break;
        const std::string_view comment = body.substr(4, length);
        body.remove_prefix(4 + length);
        const std::size_t equals = comment.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = comment.substr(0, equals);
        const bool is_lyrics = same_name(name, "LYRICS");
        if (!is_lyrics && !same_name(name, "UNSYNCEDLYRICS")) continue;
        TagLyrics found;
        found.text = comment.substr(equals + 1);
        (is_lyrics ? lyrics : unsynced).push_back(std::move(found));
    }
    for (TagLyrics& found : unsynced) lyrics.push_back(std::move(found));
    return lyrics;
}

}  // namespace

std::vector<TagLyrics> flac_lyrics(TagSource& in) {
    constexpr unsigned char last_block = 0x80;
    constexpr unsigned char comment_block = 4;
    std::string header;
    std::string body;
    std::uint64_t at = 4;  // after "fLaC"
    for (int blocks = 0; blocks < most_blocks && in.read(at, 4, header); ++blocks) {
        const auto type = static_cast<unsigned char>(header[0]);
        std::uint32_t size = 0;  // 24 bits, big-endian
        for (int i = 1; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(header[i]);
        at += 4;
        if ((type & 0x7F) == comment_block) {
            return in.read(at, size, body) ? comment_lyrics(body) : std::vector<TagLyrics>{};
        }
        if (type & last_block) break;
        at += size;
    }
    return {};
}

std::vector<TagLyrics> ogg_lyrics(TagSource& in) {
    std::string header;
    std::string segments;
    std::string data;
    std::string packet;
    int packets = 0;  // packets completed
    std::string_view comment_magic;
    std::uint64_t taken = 0;
    std::string serial;
    std::uint64_t at = 0;
    for (int pages = 0; pages < most_pages && in.read(at, 27, header); ++pages) {
        if (header.compare(0, 4, "OggS") != 0 || header[4] != '\0') break;
        const auto count = static_cast<unsigned char>(header[26]);
        if (!in.read(at + 27, count, segments)) break;
        std::uint64_t size = 0;
        for (const char s : segments) size += static_cast<unsigned char>(s);
        at += 27 + count;
        // Pages of other streams woven in are passed over: the first page names the stream.
        if (serial.empty()) serial = header.substr(14, 4);
        if (header.compare(14, 4, serial) != 0) {
            at += size;
            continue;
        }
        taken += size;
        if (taken > tag_read_cap || !in.read(at, size, data)) break;
        at += size;
        std::size_t from = 0;
        for (const char s : segments) {
            const auto length = static_cast<unsigned char>(s);
            packet.append(data, from, length);
            from += length;
            if (length == 255) continue;  // the packet goes on
            if (packets == 0) {
                if (packet.compare(0, 7, "\x01vorbis") == 0) comment_magic = "\x03vorbis";
                else if (packet.compare(0, 8, "OpusHead") == 0) comment_magic = "OpusTags";
                else return {};
            } else {
                if (packet.compare(0, comment_magic.size(), comment_magic) != 0) return {};
                return comment_lyrics(std::string_view(packet).substr(comment_magic.size()));
            }
            ++packets;
            packet.clear();
        }
    }
    return {};
}
