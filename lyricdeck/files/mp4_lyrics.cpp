// Lyrics in MP4 files: moov/udta/meta/ilst/©lyr, its data box holding UTF-8 (or UTF-16) text.
// Only box headers are read on the way, whatever stands before moov (a large mdat).
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/text_decoding.h"
#include "tag_lyrics.h"
#include "tag_text.h"

namespace {

// Bounds the reads of a file made of many tiny boxes.
constexpr int most_boxes = 4096;

struct Box {
    std::uint64_t body = 0;  // where its content starts
    std::uint64_t end = 0;
};

std::uint64_t be(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The first box of `type` among the boxes from `at` to `end`.
std::optional<Box> find_box(TagSource& in, std::uint64_t at, std::uint64_t end, std::string_view type) {
    std::string header;
    for (int boxes = 0; boxes < most_boxes && at <= end && end - at >= 8; ++boxes) {
        if (!in.read(at, 8, header)) break;
        std::uint64_t size = be(header, 0, 4);
        std::uint64_t header_size = 8;
        if (size == 1) {  // a 64-bit size follows
            std::string large;
            if (end - at < 16 || !in.read(at + 8, 8, large)) break;
            size = be(large, 0, 8);
            header_size = 16;
        } else if (size == 0) {  // up to the end of what holds it
            size = end - at;
        }
        if (size < header_size || size > end - at) break;
        if (header.compare(4, 4, type) == 0) return Box{at + header_size, at + size};
        at += size;
    }
    return std::nullopt;
}

std::optional<Box> find_path(TagSource& in, Box within, std::initializer_list<std::string_view> path) {
    std::optional<Box> box = within;
    for (const std::string_view type : path) {
        box = find_box(in, box->body, box->end, type);
        if (!box) return std::nullopt;
        if (type == "meta") {
            // iTunes' meta carries a version and flags before its boxes; QuickTime's does not,
            // and its first box (hdlr) starts at once.
            std::string start;
            if (!in.read(box->body, std::min<std::uint64_t>(8, box->end - box->body), start)) return std::nullopt;
            if (start.size() < 8 || start.compare(4, 4, "hdlr") != 0) box->body += 4;
            if (box->body > box->end) return std::nullopt;
        }
    }
    return box;
}

}  // namespace

std::vector<TagLyrics> mp4_lyrics(TagSource& in) {
    const std::optional<Box> data =
        find_path(in, Box{0, in.size()}, {"moov", "udta", "meta", "ilst", "\xA9lyr", "data"});
    std::string body;
    // Type (a version byte and 24 bits), locale, then the value.
    if (!data || data->end - data->body < 8 || !in.read(data->body, data->end - data->body, body)) return {};
    const std::uint64_t type = be(body, 0, 4);
    constexpr std::uint64_t utf8 = 1;
    constexpr std::uint64_t utf16 = 2;
    if (type != utf8 && type != utf16) return {};
    TagLyrics found;
    const std::string_view value = std::string_view(body).substr(8);
    found.text = type == utf8 ? std::string(value) : utf16_units_to_utf8(value, true);
    return {std::move(found)};
}
