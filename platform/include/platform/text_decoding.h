// Lyrics files in the encodings people save them in, read as the UTF-8 the player shows.
#pragma once

#include <string>
#include <string_view>

/// Puts the UTF-8 form of a text file's bytes into `out` and returns true when they are UTF-16
/// with a byte-order mark, or not UTF-8 and in an encoding this system recognises; returns
/// false, leaving `out` alone, when the bytes are to be read as they are (UTF-8 among them).
bool to_utf8(std::string_view bytes, std::string& out);
