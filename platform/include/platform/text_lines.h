// Line reading with the rules of a Windows text-mode stream, the same on every platform.
#pragma once

#include <cstdio>
#include <string>

/// Reads the next line of `in` (opened in binary mode) into `line`, without its line end.
/// A CR directly before the LF is dropped with it, a lone CR stays, a Ctrl+Z byte (0x1A)
/// ends the input like the end of the file, a last line without LF still counts.
/// Returns false when no byte was left.
bool read_text_line(std::FILE* in, std::string& line);
