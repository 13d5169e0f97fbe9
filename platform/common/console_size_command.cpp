#include "platform/console_size_command.h"

#include <cstdio>

console_size parse_console_size_command(const char* command) {
    console_size size;
    char tail = 0;
    if (command == nullptr ||
        std::sscanf(command, "mode con: cols=%d lines=%d%c", &size.columns, &size.rows, &tail) != 2) {
        return console_size{};
    }
    // Beyond this no console takes the size, and a console coordinate is 16 bits.
    size.valid = size.columns > 0 && size.rows > 0 && size.columns < 1000 && size.rows < 1000;
    return size.valid ? size : console_size{};
}
