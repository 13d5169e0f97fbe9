// What the lyrics and the facts readers both walk in FLAC and Ogg files: Vorbis comment lists,
// FLAC metadata blocks and the header packets of an Ogg stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "byte_order.h"
#include "tag_source.h"

/// Calls `take(name, value)` for each "NAME=value" of a comment list (a vendor string, a count,
/// then each comment after its length), up to the first length that overruns the list.
template <class Take>
void for_each_comment(std::string_view body, Take&& take) {
    if (body.size() < 4 || read_le(body, 0, 4) > body.size() - 4) return;
    body.remove_prefix(4 + read_le(body, 0, 4));
    if (body.size() < 4) return;
    std::uint64_t count = read_le(body, 0, 4);
    body.remove_prefix(4);
    for (; count > 0 && body.size() >= 4; --count) {
        const std::uint64_t length = read_le(body, 0, 4);
        if (length > body.size() - 4) break;
        const std::string_view comment = body.substr(4, length);
        body.remove_prefix(4 + length);
        const std::size_t equals = comment.find('=');
        if (equals != std::string_view::npos) take(comment.substr(0, equals), comment.substr(equals + 1));
    }
}

/// Whether a comment's name is `upper` (in capitals), in any case.
bool is_comment_name(std::string_view name, std::string_view upper);

/// Calls `visit(type, at, size)` for each metadata block of the FLAC stream whose "fLaC" stands
/// at `start`, with the block's type (without the last-block bit) and where its body lies,
/// until `visit` returns false or the last block. The bodies are not read.
template <class Visit>
void for_each_flac_block(TagSource& in, std::uint64_t start, Visit&& visit) {
    // Bounds the reads of a file whose blocks are many and tiny.
    constexpr int most_blocks = 4096;
    constexpr unsigned char last_block = 0x80;
    std::string header;
    std::uint64_t at = start + 4;  // after "fLaC"
    for (int blocks = 0; blocks < most_blocks && in.read(at, 4, header); ++blocks) {
        const auto type = static_cast<unsigned char>(header[0]);
        const std::uint64_t size = read_be(header, 1, 3);
        at += 4;
        if (!visit(type & 0x7F, at, size) || (type & last_block)) break;
        at += size;
    }
}

/// The header packets of the first stream of an Ogg file, when it is Vorbis or Opus.
struct OggHeaders {
    enum Codec { vorbis, opus } codec = vorbis;
    std::string identification;  // the first packet, whole
    std::string comments;        // the comment list of the second, after its magic
    std::string serial;          // the stream's four serial-number bytes
    std::uint64_t end = 0;       // where the page that ends the second packet ends
};
std::optional<OggHeaders> ogg_headers(TagSource& in);
