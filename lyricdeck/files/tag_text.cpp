#include "tag_text.h"

#include <algorithm>
#include <cstdint>

namespace {

void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::uint32_t replacement = 0xFFFD;

}  // namespace

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(big_endian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        append_utf8(out, c >= 0xD800 && c < 0xE000 ? replacement : c);
    }
    if (i < bytes.size()) append_utf8(out, replacement);
    return out;
}

std::string take_id3_string(std::string_view& bytes, Id3Encoding encoding, bool& utf16_big_endian) {
    const bool wide = encoding == Id3Encoding::utf16_bom || encoding == Id3Encoding::utf16be;
    std::size_t end = 0;
    if (wide) {
        while (end + 1 < bytes.size() && (bytes[end] != '\0' || bytes[end + 1] != '\0')) end += 2;
        if (end + 1 >= bytes.size()) end = bytes.size();
    } else {
        end = bytes.find('\0');
        if (end == std::string_view::npos) end = bytes.size();
    }
    std::string_view raw = bytes.substr(0, end);
    bytes.remove_prefix(std::min(bytes.size(), end + (wide ? 2 : 1)));

    switch (encoding) {
        case Id3Encoding::latin1: {
            std::string out;
            for (const char c : raw) append_utf8(out, static_cast<unsigned char>(c));
            return out;
        }
        case Id3Encoding::utf16_bom:
            if (raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF") {
                utf16_big_endian = raw[0] == '\xFE';
                raw.remove_prefix(2);
            }
            return utf16_to_utf8(raw, utf16_big_endian);
        case Id3Encoding::utf16be:
            return utf16_to_utf8(raw, true);
        case Id3Encoding::utf8:
            break;
    }
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    return std::string(raw);
}

std::string lyrics_text_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n')) out[i] = '\n';
    }
    return out;
}
