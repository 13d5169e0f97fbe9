// Time stamps as plain integers that sort like Time, for sorting many lyric lines fast.
#pragma once

#include <cstdint>

#include "time.h"

/// A time stamp packed into two unsigned words that compare as Time does.
struct TimeKey {
    std::uint64_t minutes_seconds;  // minutes in the high half, seconds in the low, both offset
    std::uint64_t fraction;         // the fraction's bits, in the order of its value
};

/// The key of `t`: for any two stamps, key(a) < key(b) exactly when a < b.
TimeKey time_key(const Time& t);
/// The key of the stamp with these parts.
TimeKey time_key(int mi, int s, double s2);

/// Minutes first, then seconds, then fraction, as the words compare.
bool operator<(const TimeKey& a, const TimeKey& b);

/// True when neither key is before the other.
bool operator==(const TimeKey& a, const TimeKey& b);
