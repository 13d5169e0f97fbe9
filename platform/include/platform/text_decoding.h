// Lyrics files in the encodings people save them in, read as the UTF-8 the player shows.
#pragma once

#include <string>
#include <string_view>

/// Puts the UTF-8 form of a text file's bytes into `out` and returns true when they are UTF-16
/// (with a byte-order mark, or plainly so without one: a zero byte beside every ASCII
/// character), or not UTF-8 and in an encoding this system recognises; returns false, leaving
/// `out` alone, when the bytes are to be read as they are (UTF-8 among them).
bool to_utf8(std::string_view bytes, std::string& out);

/// Puts the UTF-8 form of the bytes into `out` and returns true when they start with a UTF-16
/// byte-order mark (as Notepad's "Unicode" saves); false, leaving `out` alone, otherwise. For
/// files that are UTF-8 or UTF-16 only, such as the playlist.
bool utf16_to_utf8(std::string_view bytes, std::string& out);

/// UTF-16 code units in the given byte order (no byte-order mark) as UTF-8; an unpaired
/// surrogate or an odd last byte becomes U+FFFD. For text whose order is known, as in tags.
std::string utf16_units_to_utf8(std::string_view bytes, bool big_endian);

/// ISO 8859-1 bytes as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

/// A short text field of a legacy tag (ID3v1, RIFF INFO) as UTF-8: decoded as to_utf8 decodes
/// a lyrics file, and else, when it is not UTF-8, read as ISO 8859-1 (what taggers wrote).
std::string legacy_field_to_utf8(std::string_view bytes);
