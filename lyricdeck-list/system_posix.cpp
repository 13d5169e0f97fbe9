#include <unistd.h>

#include "system.h"

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

std::filesystem::path folder_path(const std::string& utf8) { return std::filesystem::u8path(utf8); }

// Terminals take the bytes as they are.
void prepare_console() {}

// A terminal stays after the program.
void keep_own_console_open() {}

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

// The player's media command holds the name between double quotes.
ListStyle system_list_style() { return {'/', "\n", "\""}; }
