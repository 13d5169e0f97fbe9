// The frames of an ID3v2.2, v2.3 or v2.4 tag, read a window at a time with the bodies of the
// frames a reader wants: the one walk under every reader of ID3 tags (lyrics, song facts).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "tag_source.h"

/// The most frames one walk visits, as the other containers' walks stop at as many units: real
/// tags hold a few dozen, and a tag of tiny frames would otherwise cost a visit each to its end.
constexpr int id3_most_frames = 4096;

/// The largest size a tag's header can give (28 bits): a walk allowed it walks a tag of any size.
constexpr std::uint64_t id3_any_size = (std::uint64_t{1} << 28) - 1;

/// What the 10-byte header of a tag says.
struct Id3Header {
    int version = 0;                   // 2, 3 or 4
    unsigned char flags = 0;           // unsynchronisation 0x80, extended header 0x40, footer 0x10
    std::uint32_t size = 0;            // the bytes after the header: extended header, frames, padding
    std::uint64_t length = 0;          // the whole tag: header, those bytes and a v2.4 footer
};

/// The header of the tag at `at`, whose bytes must end by `end` (the end of its file or chunk);
/// nothing when no ID3v2.2 to v2.4 tag starts there or its size is cut off by `end`.
std::optional<Id3Header> id3_header(TagSource& in, std::uint64_t at, std::uint64_t end);

/// One frame as a walk gives it; its bytes are valid during its visit only.
struct Id3Frame {
    /// Four characters; a v2.2 frame's three-character id goes by its v2.3 name where there is one
    /// (TT2 as TIT2, TP1 as TPE1, TAL as TALB, TP2 as TPE2, TRK as TRCK, ULT as USLT, SLT as
    /// SYLT, ...), else by its own three.
    std::string_view id;
    /// The tag's major version: 2, 3 or 4.
    int version = 0;
    /// The frame's content: its grouping and data-length bytes dropped, unsynchronisation undone.
    std::string_view body;
};

/// Whether the walk reads and visits the frames of an id (as Id3Frame names it); the bodies of
/// the others (pictures, objects, ...) are passed over unread.
using Id3FrameWanted = std::function<bool(std::string_view id)>;

/// Called for each wanted frame; returns false to end the walk there.
using Id3FrameVisitor = std::function<bool(const Id3Frame&)>;

/// Walks the tag at `at` (see id3_header) in order, up to id3_most_frames frames wanted or not,
/// visiting the wanted ones while `visit` returns true. Frame headers are read in windows of at
/// most 64 KiB, a wanted body larger than that on its own; wanted bodies past tag_read_cap in all
/// are passed over. Compressed and encrypted frames are passed over; padding, a frame that is no
/// frame, or one larger than the rest of the tag ends the walk. A v2.2 or v2.3 tag
/// unsynchronised whole is read whole. False, with no visit, when there is no tag, or it claims
/// more than `largest_tag` (or than tag_read_cap when read whole), or its extended header lies.
bool walk_id3_frames(TagSource& in, std::uint64_t at, std::uint64_t end, std::uint64_t largest_tag,
                     const Id3FrameWanted& wanted, const Id3FrameVisitor& visit);
