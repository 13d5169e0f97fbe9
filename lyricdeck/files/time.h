// One LRC time stamp and the order of lyric lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A time stamp as written in a tag: minutes, seconds, fraction, and the total in ms.
struct Time {
    int mi;
    int s;
    double s2;
    long long tot;

    /// Zero time.
    Time();
    /// The time in the text between a tag's brackets; zero when the text holds none.
    explicit Time(std::string t);

    /// The time in a tag's text, or nothing when it has no minutes or seconds number, a number
    /// beyond 32 bits, or a fraction or total that does not fit in 64 bits.
    static std::optional<Time> parse(std::string_view t);
    /// The total in ms of a parsed stamp's parts, as parse makes it.
    static long long total(int mi, int s, double s2);
};

/// Minutes first, then seconds, then fraction; `tot` takes no part.
bool operator<(Time a, Time b);

/// The largest 64-bit time: a time that never comes.
constexpr long long never = 9223372036854775807LL;
