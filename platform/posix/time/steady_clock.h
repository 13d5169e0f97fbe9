// The layer's one monotonic clock: the tick count of the seam and the key readers' times.
#pragma once

#include <cstdint>

namespace steady_clock {
/// Milliseconds since an arbitrary start; never goes back, and wraps only after millions of years.
std::int64_t now_ms();
}  // namespace steady_clock
