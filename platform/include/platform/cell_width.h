// How many terminal cells a character takes.
#pragma once

namespace console_text {
/// Cells taken by code point `cp` in a terminal, as the C library's wcwidth counts them under a
/// UTF-8 locale: 2 for East Asian wide and full-width characters, 0 for combining marks and
/// invisible format characters, else 1 (also where wcwidth has no answer).
int cell_width(char32_t cp);
}  // namespace console_text
