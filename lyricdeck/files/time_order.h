// The order of many lyric lines by their time stamps, found without moving the lines.
#pragma once

#include <cstddef>
#include <vector>

#include "time_key.h"

/// The indices of `keys` sorted by key; equal keys keep their order (stable).
std::vector<std::size_t> stable_time_order(const std::vector<TimeKey>& keys);
