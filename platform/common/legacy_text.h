// Each system's own part of the text decoding: text in a legacy (non-Unicode) encoding.
// Written once per system (posix/text/, windows/); private to the decoders in platform/common.
#pragma once

#include <string>
#include <string_view>

/// Puts the UTF-8 form of `bytes` (not UTF-8) into `out` and returns true when this system
/// tells their encoding with confidence; false, leaving `out` alone, otherwise.
bool legacy_to_utf8(std::string_view bytes, std::string& out);
