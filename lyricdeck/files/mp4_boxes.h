// The box walk of MP4 files that the lyrics and the facts readers share: only box headers are
// read on the way, whatever stands before moov (a large mdat).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "tag_source.h"

/// Where one box's content lies in the file.
struct Mp4Box {
    std::uint64_t body = 0;  // where its content starts
    std::uint64_t end = 0;
};

/// Calls `visit(type, box)` for each box from `at` to `end` until `visit` returns false, a box
/// overruns `end`, or after a bounded count of boxes.
template <class Visit>
void for_each_box(TagSource& in, std::uint64_t at, std::uint64_t end, Visit&& visit);

/// The first box of `type` among the boxes from `at` to `end`.
std::optional<Mp4Box> find_box(TagSource& in, std::uint64_t at, std::uint64_t end, std::string_view type);

/// The box at the end of `path` (types from the outermost), starting within `within`; "meta"'s
/// version and flags are passed over.
std::optional<Mp4Box> find_path(TagSource& in, Mp4Box within, std::initializer_list<std::string_view> path);

// The header of one box at `at` (up to `end`): its type and where it lies; nothing when cut
// off or lying about its size.
std::optional<Mp4Box> box_at(TagSource& in, std::uint64_t at, std::uint64_t end, std::string& type);

template <class Visit>
void for_each_box(TagSource& in, std::uint64_t at, std::uint64_t end, Visit&& visit) {
    // Bounds the reads of a file made of many tiny boxes.
    constexpr int most_boxes = 4096;
    std::string type;
    for (int boxes = 0; boxes < most_boxes; ++boxes) {
        const std::optional<Mp4Box> box = box_at(in, at, end, type);
        if (!box || !visit(std::string_view(type), *box)) break;
        at = box->end;
    }
}
