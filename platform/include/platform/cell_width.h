// How many terminal cells a character takes.
#pragma once

namespace console_text {
/// Cells taken by code point `cp` in a terminal: 2 for East Asian wide and full-width
/// characters, 0 for combining marks and invisible format characters, else 1.
int cell_width(char32_t cp);
}  // namespace console_text
