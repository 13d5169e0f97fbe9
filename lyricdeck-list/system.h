// What differs between the systems lyricdeck-list runs on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/list_text.h"

/// The program's arguments after its own name, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

/// The folder named by `utf8` as this system's file calls take it: on Windows the absolute
/// `\\?\` form, which knows no 260-character limit.
std::filesystem::path folder_path(const std::string& utf8);

/// Lets the console show the UTF-8 text that the program prints.
void prepare_console();

/// Keeps a console window that was opened for this program alone (a folder dropped on it) until
/// Enter is pressed, so that what it printed can be read; does nothing otherwise.
void keep_own_console_open();

/// Whether standard output is a terminal (a console on Windows), where a progress line can be
/// redrawn in place, rather than a pipe or a file.
bool output_is_terminal();

/// The list as this system's player reads it: separator and line end.
ListStyle system_list_style();
