#include "screen.h"

#include <iostream>

#include "platform/seam.h"
#include "state/shared_state.h"

namespace {

// Eight line feeds scroll everything earlier out of the 4-line window.
void blank_window() {
    for (int i = 0; i < 8; ++i) {
        std::cout << '\n' << std::flush;
    }
}

}  // namespace

Screen S;

void moveto(int x, int y) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE) {
        return;
    }
    COORD where;
    where.X = static_cast<SHORT>(x);
    where.Y = static_cast<SHORT>(y);
    SetConsoleCursorPosition(out, where);
}

void Screen::print(std::string t) {
    std::string line = "   " + t;
    if (tp < 3) {
        s[tp++] = std::move(line);
        return;
    }
    s[0] = std::move(s[1]);
    s[1] = std::move(s[2]);
    s[2] = std::move(line);
}

void Screen::clear() {
    blank_window();
    moveto(0, 0);
    tp = 0;
}

void Screen::reprint() {
    blank_window();
    const int all = windowW - tp + (Board_flag.load() == 0 ? 1 : 0);
    for (int i = 0; i < tp; ++i) {
        moveto(0, all / 2 + i);
        std::cout << s[i] << std::flush;
    }
    moveto(0, 0);
}
