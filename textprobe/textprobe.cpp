// Checks that the console shows UTF-8 lyrics: prints "Moonfall.lrc" whole, then "End".
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/regular_file.h"
#include "platform/seam.h"
#include "platform/text_lines.h"

namespace {

void Fin(std::string s) { reopen_regular_input(s, stdin); }  // only a regular file, never blocking
void Stopin() { (void)std::freopen(console_device_name(), "r", stdin); }
void Stopout() { (void)std::freopen(console_device_name(), "w", stdout); }

}  // namespace

int main() {
    // Text only: the terminal keeps its modes, and Ctrl+C and Ctrl+Z their defaults.
    PlatformParts parts;
    parts.text = true;
    start_platform(parts);
    SetConsoleOutputCP(65001);
    Fin("Moonfall.lrc");
    std::string s;
    // Text-mode rules on every platform: CR before LF dropped, Ctrl+Z ends the input.
    // Each line goes out in one piece: a console may decode every write on its own.
    while (read_text_line(stdin, s)) {
        std::cout << s << '\n' << std::flush;
    }
    Stopin();
    Stopout();
    std::cout << "End\n" << std::flush;
    return 0;
}
