// Small tagged songs built byte by byte, for the tests and benchmarks of the tag reader: ID3v2
// tags and frames, WAV chunks, FLAC blocks, Ogg pages, MP4 boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tag_fixtures {

inline std::string be(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
}

inline std::string le32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
}

inline std::string syncsafe(std::uint32_t v) {
    std::string out;
    for (int i = 3; i >= 0; --i) out += static_cast<char>(v >> (7 * i) & 0x7F);
    return out;
}

// The code points of UTF-8 text (well-formed, as the tests write it).
inline std::vector<std::uint32_t> code_points(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

enum Encoding { latin1 = 0, utf16_bom = 1, utf16be = 2, utf8 = 3 };

inline std::string utf16(const std::string& utf8_text, bool big_endian) {
    std::string out;
    const auto unit = [&](std::uint32_t u) { out += big_endian ? be(u, 2) : std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)}; };
    for (std::uint32_t cp : code_points(utf8_text)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

/// `text` (UTF-8) in an ID3 encoding, with the terminator when `terminated`; UTF-16 with a
/// byte-order mark is written little-endian.
inline std::string id3_string(Encoding encoding, const std::string& text, bool terminated) {
    std::string out;
    switch (encoding) {
        case latin1:
            for (std::uint32_t cp : code_points(text)) out += static_cast<char>(cp);
            break;
        case utf16_bom: out = "\xFF\xFE" + utf16(text, false); break;
        case utf16be: out = utf16(text, true); break;
        case utf8: out = text; break;
    }
    if (terminated) out += encoding == utf16_bom || encoding == utf16be ? std::string(2, '\0') : std::string(1, '\0');
    return out;
}

inline std::string uslt_body(Encoding encoding, const std::string& text, const std::string& description = "") {
    return std::string(1, static_cast<char>(encoding)) + "eng" + id3_string(encoding, description, true) +
           id3_string(encoding, text, false);
}

/// SYLT with its stamps in ms (format 2) or in MPEG frames (format 1).
inline std::string sylt_body(Encoding encoding, const std::vector<std::pair<std::uint32_t, std::string>>& lines,
                             char format = 2) {
    std::string out = std::string(1, static_cast<char>(encoding)) + "eng" + format + '\x01' + id3_string(encoding, "", true);
    for (const auto& [ms, text] : lines) out += id3_string(encoding, text, true) + be(ms, 4);
    return out;
}

/// One frame; ID3v2.2 ids have three letters and no flags.
inline std::string id3_frame(int version, const std::string& id, const std::string& body, std::uint16_t flags = 0) {
    if (version == 2) return id + be(body.size(), 3) + body;
    return id + (version == 3 ? be(body.size(), 4) : syncsafe(static_cast<std::uint32_t>(body.size()))) + be(flags, 2) + body;
}

/// A tag around `body` (frames, and an extended header when the flags say so).
inline std::string id3_tag(int version, const std::string& body, unsigned char flags = 0) {
    return "ID3" + std::string{static_cast<char>(version), '\0', static_cast<char>(flags)} +
           syncsafe(static_cast<std::uint32_t>(body.size())) + body;
}

/// Unsynchronisation: a zero byte after every 0xFF.
inline std::string unsynchronised(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        out += c;
        if (c == '\xFF') out += '\0';
    }
    return out;
}

inline std::string riff_chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

inline std::string wav(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string vorbis_comment(const std::vector<std::string>& fields) {
    std::string out = le32(9) + "lyricdeck" + le32(static_cast<std::uint32_t>(fields.size()));
    for (const std::string& field : fields) out += le32(static_cast<std::uint32_t>(field.size())) + field;
    return out;
}

/// FLAC: STREAMINFO, then the given blocks (type, body), the last one marked.
inline std::string flac(const std::vector<std::pair<int, std::string>>& blocks) {
    std::string out = "fLaC";
    std::vector<std::pair<int, std::string>> all = {{0, std::string(34, '\0')}};
    all.insert(all.end(), blocks.begin(), blocks.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int last = i + 1 == all.size() ? 0x80 : 0;
        out += static_cast<char>(all[i].first | last) + be(all[i].second.size(), 3) + all[i].second;
    }
    return out;
}

/// An Ogg stream of `packets`, at most `segments_per_page` lacing values a page, so that a
/// packet can span pages; its last page has the granule position `last_granule`.
inline std::string ogg(const std::vector<std::string>& packets, std::size_t segments_per_page = 255,
                       std::uint64_t last_granule = 0) {
    std::vector<unsigned char> lacing;
    std::string data;
    for (const std::string& packet : packets) {
        std::size_t left = packet.size();
        for (; left >= 255; left -= 255) lacing.push_back(255);
        lacing.push_back(static_cast<unsigned char>(left));
        data += packet;
    }
    std::string out;
    std::size_t from = 0;
    for (std::size_t page = 0, seg = 0; seg < lacing.size(); ++page) {
        const std::size_t count = std::min(segments_per_page, lacing.size() - seg);
        std::string table;
        std::size_t size = 0;
        for (std::size_t k = 0; k < count; ++k) {
            table += static_cast<char>(lacing[seg + k]);
            size += lacing[seg + k];
        }
        const bool last = seg + count == lacing.size();
        std::string granule;
        for (int i = 0; i < 8; ++i) granule += static_cast<char>(last ? last_granule >> (8 * i) & 0xFF : 0);
        out += "OggS" + std::string(1, '\0') + std::string(1, page == 0 ? '\x02' : '\0') + granule +
               le32(0x1234) + le32(static_cast<std::uint32_t>(page)) + le32(0) + static_cast<char>(count) + table +
               data.substr(from, size);
        from += size;
        seg += count;
    }
    return out;
}

inline std::string mp4_box(const std::string& type, const std::string& body) {
    return be(8 + body.size(), 4) + type + body;
}

/// An M4A with `text` as its ©lyr (UTF-8), moov after the media data when `moov_last`.
inline std::string m4a(const std::string& text, bool moov_last) {
    const std::string data = mp4_box("data", be(1, 4) + be(0, 4) + text);
    const std::string meta = mp4_box("meta", std::string(4, '\0') + mp4_box("hdlr", std::string(25, '\0')) +
                                                 mp4_box("ilst", mp4_box("\xA9nam", mp4_box("data", be(1, 4) + be(0, 4) + "Tide")) +
                                                                     mp4_box("\xA9lyr", data)));
    const std::string moov = mp4_box("moov", mp4_box("mvhd", std::string(100, '\0')) + mp4_box("udta", meta));
    const std::string ftyp = mp4_box("ftyp", "M4A " + be(0, 4) + "M4A isom");
    const std::string mdat = mp4_box("mdat", std::string(3000, '\x55'));
    return moov_last ? ftyp + mdat + moov : ftyp + moov + mdat;
}

}  // namespace tag_fixtures
