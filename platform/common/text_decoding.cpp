// What every system shares of the decoding: the byte-order marks, UTF-16 and the UTF-8 check.
#include "platform/text_decoding.h"

#include <algorithm>
#include <cstring>

#include "legacy_text.h"
#include "utf8.h"

namespace {

// Whether bytes without a byte-order mark are plainly UTF-16: zero bytes beside at least a
// quarter of the code units, nearly all on one side (a few CJK characters such as U+4E00 have
// one on the other). Lyrics have ASCII time tags on every line; text in any other encoding has
// no zero bytes at all, or only a stray few.
bool plainly_utf16(std::string_view bytes, bool& big_endian) {
    constexpr std::size_t fewest_units = 2;
    // Enough to tell; text of any size is told by its start.
    constexpr std::size_t sample = 1 << 16;
    if (bytes.size() < fewest_units * 2 || bytes.size() % 2 != 0) return false;
    // Most files are UTF-8 and hold no zero byte: one fast search tells them.
    if (std::memchr(bytes.data(), '\0', std::min(bytes.size(), sample)) == nullptr) return false;
    const std::size_t units = std::min(bytes.size(), sample) / 2;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < units * 2; ++i) {
        if (bytes[i] == '\0') ++zeros[i % 2];
    }
    const std::size_t enough = std::max(fewest_units, units / 4);
    constexpr std::size_t one_side = 8;
    big_endian = zeros[0] > zeros[1];
    const std::size_t more = std::max(zeros[0], zeros[1]);
    const std::size_t fewer = std::min(zeros[0], zeros[1]);
    return more >= enough && fewer * one_side <= more;
}

}  // namespace

std::string utf16_units_to_utf8(std::string_view bytes, bool big_endian) {
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(big_endian ? (first << 8 | second) : (second << 8 | first));
    };
    std::string out;
    out.reserve(bytes.size() / 2 * 3);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                append_utf8(0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00), out);
                i += 2;
                continue;
            }
        }
        append_utf8(c >= 0xD800 && c <= 0xDFFF ? replacement_character : c, out);
    }
    if (i < bytes.size()) append_utf8(replacement_character, out);
    return out;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) append_utf8(static_cast<unsigned char>(c), out);
    return out;
}

bool utf16_to_utf8(std::string_view bytes, std::string& out) {
    if (bytes.substr(0, 2) != "\xFF\xFE" && bytes.substr(0, 2) != "\xFE\xFF") return false;
    out = utf16_units_to_utf8(bytes.substr(2), bytes[0] == '\xFE');
    return true;
}

bool to_utf8(std::string_view bytes, std::string& out) {
    if (utf16_to_utf8(bytes, out)) return true;
    bool big_endian = false;
    if (plainly_utf16(bytes, big_endian)) {
        out = utf16_units_to_utf8(bytes, big_endian);
        return true;
    }
    // A UTF-8 mark says UTF-8 whatever follows. Otherwise only what a text-mode reader reads
    // counts, the bytes before a Ctrl+Z: no legacy encoding has that byte inside a character.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return false;
    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    return !is_valid_utf8(text) && legacy_to_utf8(text, out);
}

std::string legacy_field_to_utf8(std::string_view bytes) {
    std::string out;
    if (to_utf8(bytes, out)) return out;
    return is_valid_utf8(bytes) ? std::string(bytes) : latin1_to_utf8(bytes);
}
