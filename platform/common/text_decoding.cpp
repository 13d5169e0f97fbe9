// What every system shares of the decoding: the byte-order marks, UTF-16 and the UTF-8 check.
#include "platform/text_decoding.h"

#include "legacy_text.h"
#include "utf8.h"

namespace {

// The UTF-16 text after a byte-order mark; an unpaired surrogate or an odd last byte becomes
// the replacement character.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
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

}  // namespace

bool to_utf8(std::string_view bytes, std::string& out) {
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        out = utf16_to_utf8(bytes.substr(2), bytes[0] == '\xFE');
        return true;
    }
    // A UTF-8 mark says UTF-8 whatever follows. Otherwise only what a text-mode reader reads
    // counts, the bytes before a Ctrl+Z: no legacy encoding has that byte inside a character.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return false;
    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    return !is_valid_utf8(text) && legacy_to_utf8(text, out);
}
