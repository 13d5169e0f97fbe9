// Lyrics in MP4 files: moov/udta/meta/ilst/©lyr, its data box holding UTF-8 (or UTF-16) text.
#include <optional>
#include <string_view>

#include "byte_order.h"
#include "mp4_boxes.h"
#include "platform/text_decoding.h"
#include "tag_lyrics.h"
#include "tag_text.h"

std::vector<TagLyrics> mp4_lyrics(TagSource& in) {
    const std::optional<Mp4Box> data =
        find_path(in, Mp4Box{0, in.size()}, {"moov", "udta", "meta", "ilst", "\xA9lyr", "data"});
    std::string body;
    // Type (a version byte and 24 bits), locale, then the value.
    if (!data || data->end - data->body < 8 || !in.read(data->body, data->end - data->body, body)) return {};
    const std::uint64_t type = read_be(body, 0, 4);
    constexpr std::uint64_t utf8 = 1;
    constexpr std::uint64_t utf16 = 2;
    if (type != utf8 && type != utf16) return {};
    TagLyrics found;
    const std::string_view value = std::string_view(body).substr(8);
    found.text = type == utf8 ? std::string(value) : utf16_units_to_utf8(value, true);
    return {std::move(found)};
}
