#include "time.h"

#include <climits>
#include <cmath>

#include "decimal.h"

Time::Time() : mi(0), s(0), s2(0.0), tot(0) {}

Time::Time(std::string t) : Time() {
    if (auto parsed = parse(t)) {
        *this = *parsed;
    }
}

std::optional<Time> Time::parse(std::string_view t) {
    const std::size_t colon = t.find(':');
    const std::size_t point = t.find('.');
    const bool has_colon = colon != std::string_view::npos;
    const bool has_point = point != std::string_view::npos;

    const std::string_view minutes = has_colon ? t.substr(0, colon) : t;
    std::string_view seconds;
    if (has_colon && has_point && colon < point) {
        seconds = t.substr(colon + 1, point - colon - 1);
    } else if (has_colon) {
        seconds = t.substr(colon + 1);
    } else if (has_point) {
        seconds = t.substr(0, point);
    } else {
        seconds = t;
    }
    const std::string_view fraction = has_point ? t.substr(point + 1) : t;

    auto mi = read_decimal(minutes, INT_MIN, INT_MAX);
    auto s = read_decimal(seconds, INT_MIN, INT_MAX);
    if (!mi || !s) {
        return std::nullopt;
    }

    // Byte by byte and then one division per byte, so the results match the old player's
    // rounding exactly ([01:02.34] is 62339 ms, not 62340).
    double s2 = 0.0;
    for (char c : fraction) {
        s2 = (s2 * 10.0 + static_cast<signed char>(c)) - 48.0;
    }
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        s2 /= 10.0;
    }
    // Each byte adds at most 79 and at least -176 before its division, so a finite fraction
    // stays within about -20 and 9 seconds and the total cannot overflow; only a fraction
    // text of hundreds of bytes reaches infinity.
    if (!std::isfinite(1000.0 * s2)) {
        return std::nullopt;
    }
    Time out;
    out.mi = static_cast<int>(*mi);
    out.s = static_cast<int>(*s);
    out.s2 = s2;
    out.tot = total(out.mi, out.s, s2);
    return out;
}

long long Time::total(int mi, int s, double s2) { return 60000LL * mi + 1000LL * s + static_cast<long long>(1000.0 * s2); }

bool operator<(Time a, Time b) {
    if (a.mi != b.mi) return a.mi < b.mi;
    if (a.s != b.s) return a.s < b.s;
    return a.s2 < b.s2;
}
