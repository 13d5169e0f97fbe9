// Whether a lyrics path names a song whose tags carry the lyrics, told by the file's first bytes.
#pragma once

#include <cstddef>
#include <string_view>

/// Bytes enough to tell a tagged song from a text file.
constexpr std::size_t media_signature_size = 12;

/// True when `head` (the file's first bytes, up to media_signature_size) starts an ID3v2 tag,
/// a FLAC or Ogg stream, an MP4 file (an `ftyp` box) or a RIFF WAVE file. LRC text never starts
/// so: its first bytes are a tag, a byte-order mark or text.
bool is_tagged_media(std::string_view head);
