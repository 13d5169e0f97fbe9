// Console text in whole pieces: std::cout and std::cerr on Windows.
#pragma once

/// Writes out whatever std::cout and std::cerr still hold; any thread.
void flush_console_text();
