// Text as tags hold it: the four ID3 encodings, read as UTF-8.
#pragma once

#include <string>
#include <string_view>

/// The ID3 text encodings, by the byte that names them.
enum class Id3Encoding { latin1 = 0, utf16_bom = 1, utf16be = 2, utf8 = 3 };

/// Takes one string in `encoding` from the front of `bytes`, up to and past its terminator (the
/// rest of `bytes` when it has none), and gives it as UTF-8 without a byte-order mark.
/// UTF-16 without a byte-order mark of its own reads in `utf16_big_endian`'s order, which a mark
/// sets for the strings after it.
std::string take_id3_string(std::string_view& bytes, Id3Encoding encoding, bool& utf16_big_endian);

/// The bytes that the string at the front of `bytes` takes, its terminator included, as
/// take_id3_string would take them; without decoding it.
std::size_t id3_string_size(std::string_view bytes, Id3Encoding encoding);
