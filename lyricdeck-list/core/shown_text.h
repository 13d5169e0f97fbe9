// Names on their way to the terminal: shown, never obeyed.
#pragma once

#include <string>
#include <string_view>

/// `text` with each control character (C0, DEL, C1) and each byte that is not well-formed UTF-8
/// replaced by U+FFFD, so that a file name can neither move the cursor nor drive the terminal.
std::string shown_text(std::string_view text);
