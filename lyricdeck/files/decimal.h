// Reading a decimal number the way the C library does: leading white space, one sign, digits.
#pragma once

#include <optional>
#include <string_view>

/// The number at the start of `text`, or nothing when it has no digit or leaves [lo, hi].
std::optional<long long> read_decimal(std::string_view text, long long lo, long long hi);
