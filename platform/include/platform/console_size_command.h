// The one console-size command the player runs, read back by the layers that carry it out.
#pragma once

/// Columns and rows asked for; valid is false for any other command.
struct console_size {
    bool valid = false;
    int columns = 0;
    int rows = 0;
};

/// Reads "mode con: cols=W lines=H" with W and H from 1 to 999; anything else is not valid.
console_size parse_console_size_command(const char* command);
