#include "time_key.h"

#include <cstring>

namespace {

// A signed 32-bit value moved to unsigned so that its order stays: INT_MIN becomes 0.
std::uint64_t offset(int value) { return static_cast<std::uint32_t>(value) ^ 0x80000000u; }

// A finite double's bits, turned so that unsigned order is the order of the values: negative
// values have all bits flipped, others only the sign. Zero and minus zero are one key.
std::uint64_t ordered_bits(double value) {
    if (value == 0.0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    return (bits & sign) != 0 ? ~bits : bits | sign;
}

}  // namespace

TimeKey time_key(int mi, int s, double s2) { return {offset(mi) << 32 | offset(s), ordered_bits(s2)}; }

TimeKey time_key(const Time& t) { return time_key(t.mi, t.s, t.s2); }

bool operator<(const TimeKey& a, const TimeKey& b) {
    return a.minutes_seconds != b.minutes_seconds ? a.minutes_seconds < b.minutes_seconds : a.fraction < b.fraction;
}

bool operator==(const TimeKey& a, const TimeKey& b) {
    return a.minutes_seconds == b.minutes_seconds && a.fraction == b.fraction;
}
