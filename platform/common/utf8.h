// UTF-8 checks and writing, shared by the text decoders in platform/common.
#pragma once

#include <string>
#include <string_view>

/// True when `text` is well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool is_valid_utf8(std::string_view text);

/// Appends the UTF-8 form of `code_point` (at most U+10FFFF, not a surrogate) to `out`.
void append_utf8(char32_t code_point, std::string& out);

/// The replacement character, for what cannot be decoded.
constexpr char32_t replacement_character = 0xFFFD;
