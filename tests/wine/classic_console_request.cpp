// Test helper: the move to a classic console window as lyricdeck.exe makes it, for a console
// window of class PseudoConsoleWindow, which Wine never has. Prints "carried on" when the
// process goes on past it.
#include <cstdio>

#include "classic_console_start.h"

int main() {
    classic_console::move_if_pseudo_console(L"PseudoConsoleWindow");
    std::printf("carried on\n");
    return 0;
}
