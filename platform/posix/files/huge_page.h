// The size of a huge page on Linux (x86-64 and arm64 with 4 KiB pages).
#pragma once

#include <cstddef>

/// Bytes in one huge page: arrays at least this large get mappings of their own.
constexpr std::size_t huge_page = 2u << 20;
