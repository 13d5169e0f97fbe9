// The lines a lyrics text gives, read in one pass: the reader under lyrics files and the lyrics
// in tags alike.
#pragma once

#include <string_view>
#include <vector>

#include "lyric_line.h"

/// The text of a file without a UTF-8 byte-order mark at its start, which Windows editors write.
std::string_view without_byte_order_mark(std::string_view text);

/// The lines that a lyrics file holding `text` (UTF-8, a byte-order mark allowed) gives: those
/// with a time and text, in order of time (under one stamp in the order found), into `lines`
/// (empty). Lone CRs end lines.
void read_lyric_lines(std::string_view text, std::vector<linelrc>& lines);

/// Whether read_lyric_lines would keep any line of `text`; reads only as far as the first.
bool holds_lyric_line(std::string_view text);
