/*
 * Reads only MP4 box headers: each header gives a box's body and end, the walk steps on to the
 * next box at that end, and a path search descends into the first box of each type in turn.
 */
#include "mp4_boxes.h"

#include <algorithm>
#include <string>

#include "byte_order.h"

std::optional<Mp4Box> box_at(TagSource& in, std::uint64_t at, std::uint64_t end, std::string& type) {
    std::string header;
    // Checks at against end before subtracting, since end - at is unsigned and would wrap.
    if (at > end || end - at < 8 || !in.read(at, 8, header)) return std::nullopt;
    std::uint64_t size = read_be(header, 0, 4);
    std::uint64_t header_size = 8;
    if (size == 1) {  // a 64-bit size follows
        std::string large;
        if (end - at < 16 || !in.read(at + 8, 8, large)) return std::nullopt;
        size = read_be(large, 0, 8);
        header_size = 16;
    } else if (size == 0) {  // up to the end of what holds it
        size = end - at;
    }
    // A 32-bit size of 4, for example, is under the 8-byte header and is refused, as is any size
    // past end.
    if (size < header_size || size > end - at) return std::nullopt;
    type = header.substr(4, 4);
    return Mp4Box{at + header_size, at + size};
}

std::optional<Mp4Box> find_box(TagSource& in, std::uint64_t at, std::uint64_t end, std::string_view type) {
    std::optional<Mp4Box> found;
    for_each_box(in, at, end, [&](std::string_view box_type, Mp4Box box) {
        if (box_type == type) found = box;
        // Returning false ends the walk at the first match.
        return !found;
    });
    return found;
}

std::optional<Mp4Box> find_path(TagSource& in, Mp4Box within, std::initializer_list<std::string_view> path) {
    std::optional<Mp4Box> box = within;
    for (const std::string_view type : path) {
        box = find_box(in, box->body, box->end, type);
        if (!box) return std::nullopt;
        if (type == "meta") {
            // iTunes' meta carries a version and flags before its boxes; QuickTime's does not,
            // and its first box (hdlr) starts at once.
            std::string start;
            if (!in.read(box->body, std::min<std::uint64_t>(8, box->end - box->body), start)) return std::nullopt;
            // A body under 8 bytes also gets the 4 skipped; the next check refuses it when that
            // passes its end.
            if (start.size() < 8 || start.compare(4, 4, "hdlr") != 0) box->body += 4;
            if (box->body > box->end) return std::nullopt;
        }
    }
    return box;
}
