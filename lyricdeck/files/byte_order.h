// Whole numbers as containers store them, big- or little-endian, read from a tag's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The `bytes`-byte big-endian number at `at` (the caller has checked that it is there).
inline std::uint64_t read_be(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

/// The `bytes`-byte little-endian number at `at`.
inline std::uint64_t read_le(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
