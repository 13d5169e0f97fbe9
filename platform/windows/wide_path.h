// Paths as the player reads them from its files, for the wide Windows calls.
#pragma once

#include <string>

/// The path as UTF-16: read as UTF-8 where it is valid UTF-8 (Notepad saves UTF-8), else in the
/// system's ANSI code page (older lists). Bytes that are valid in both name the file that
/// exists, UTF-8 first. ASCII reads the same either way.
std::wstring wide_path(const std::string& path);

/// True when `text` holds a byte beyond ASCII.
bool has_non_ascii(const std::string& text);
