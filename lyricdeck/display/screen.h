// The three-line text screen in the small console window.
#pragma once

#include <string>

/// Puts the console cursor at column x, row y; does nothing without a valid output handle.
void moveto(int x, int y);

/// Up to three lyric lines, oldest first. Callers hold state_mutex for every call.
struct Screen {
    std::string s[4];
    int tp = 0;

    /// Adds a line (with a three-space prefix), scrolling the oldest out when full.
    void print(std::string t);
    /// Blanks the window and forgets the lines.
    void clear();
    /// Blanks the window and draws the held lines, centred by row.
    void reprint();
};
