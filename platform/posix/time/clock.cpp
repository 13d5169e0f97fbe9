// Time on Linux: a monotonic millisecond tick and a sleep that resumes after signals.
#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/seam.h"
#include "steady_clock.h"

namespace steady_clock {

std::int64_t now_ms() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

}  // namespace steady_clock

void Sleep(DWORD ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Wraps after 49.7 days, as on Windows.
DWORD GetTickCount() { return static_cast<DWORD>(steady_clock::now_ms()); }
