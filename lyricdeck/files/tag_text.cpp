/*
 * Finds where one ID3 string ends and decodes it to UTF-8. id3_string_size and take_id3_string
 * share string_end, so both consume the same bytes: the text, then its terminator when present.
 * The UTF-16 byte order flag is passed by reference, so a mark in one string sets the order for
 * later strings without one.
 */
#include "tag_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/text_decoding.h"

namespace {

bool is_wide(Id3Encoding encoding) { return encoding == Id3Encoding::utf16_bom || encoding == Id3Encoding::utf16be; }

// Where the string at the front of `bytes` ends, before its terminator.
std::size_t string_end(std::string_view bytes, bool wide) {
    std::size_t end = 0;
    if (wide) {
        while (end + 1 < bytes.size() && (bytes[end] != '\0' || bytes[end + 1] != '\0')) end += 2;
        // Without an aligned pair the string runs to the end, keeping an odd last byte.
        if (end + 1 >= bytes.size()) end = bytes.size();
    } else {
        end = bytes.find('\0');
        if (end == std::string_view::npos) end = bytes.size();
    }
    return end;
}

}  // namespace

std::size_t id3_string_size(std::string_view bytes, Id3Encoding encoding) {
    const bool wide = is_wide(encoding);
    return std::min(bytes.size(), string_end(bytes, wide) + (wide ? 2 : 1));
}

std::string take_id3_string(std::string_view& bytes, Id3Encoding encoding, bool& utf16_big_endian) {
    const bool wide = is_wide(encoding);
    const std::size_t end = string_end(bytes, wide);
    std::string_view raw = bytes.substr(0, end);
    bytes.remove_prefix(std::min(bytes.size(), end + (wide ? 2 : 1)));

    switch (encoding) {
        case Id3Encoding::latin1:
            return latin1_to_utf8(raw);
        case Id3Encoding::utf16_bom:
            if (raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF") {
                utf16_big_endian = raw[0] == '\xFE';
                raw.remove_prefix(2);
            }
            return utf16_units_to_utf8(raw, utf16_big_endian);
        case Id3Encoding::utf16be:
            return utf16_units_to_utf8(raw, true);
        case Id3Encoding::utf8:
            break;
    }
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    return std::string(raw);
}
