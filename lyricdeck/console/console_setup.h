// Shaping the console window once at start-up.
#pragma once

/// Makes the console window layered with opacity `alpha` (low 8 bits; 255 is opaque).
void SetWindowTransparency(int alpha);
/// Sizes the console to `w` columns and `h` lines, then redraws the screen.
void setConsoleSize(int w, int h);
/// Hides the text cursor, keeping its size.
void Hide_cursor();
