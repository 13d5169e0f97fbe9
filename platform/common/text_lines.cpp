#include "platform/text_lines.h"

namespace {
constexpr int ctrl_z = 0x1A;
}

bool read_text_line(std::FILE* in, std::string& line) {
    line.clear();
    if (in == nullptr) {
        return false;
    }
    bool any = false;
    for (;;) {
        int c = std::getc(in);
        if (c == EOF || c == ctrl_z) {
            if (c == ctrl_z) {
                // Nothing after Ctrl+Z is readable, as in text mode: drain the stream so that
                // every later read finds its end (works on pipes, where seeking does not).
                while (std::getc(in) != EOF) {
                }
            }
            return any;
        }
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}
