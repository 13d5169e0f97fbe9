#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <random>
#include <vector>

#include "files/time_key.h"
#include "files/time_order.h"

namespace {

Time stamp(int mi, int s, double s2) {
    Time t;
    t.mi = mi;
    t.s = s;
    t.s2 = s2;
    return t;
}

// Every combination of the edge values each field can take after parsing.
std::vector<Time> edge_stamps() {
    const int whole[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 59, 60, INT_MAX - 1, INT_MAX};
    const double fractions[] = {-20.0, -0.5, -std::numeric_limits<double>::denorm_min(), -0.0, 0.0,
                                std::numeric_limits<double>::denorm_min(), 0.34, 0.3400000000000001, 0.99, 9.9,
                                std::numeric_limits<double>::max()};
    std::vector<Time> out;
    for (int mi : whole)
        for (int s : whole)
            for (double s2 : fractions) out.push_back(stamp(mi, s, s2));
    return out;
}

TEST(TimeKey, OrdersExactlyLikeTime) {
    const std::vector<Time> stamps = edge_stamps();
    for (const Time& a : stamps) {
        for (const Time& b : stamps) {
            ASSERT_EQ(time_key(a) < time_key(b), a < b)
                << a.mi << ":" << a.s << "+" << a.s2 << " vs " << b.mi << ":" << b.s << "+" << b.s2;
            ASSERT_EQ(time_key(a) == time_key(b), !(a < b) && !(b < a));
        }
    }
}

// `count` stamps from a fixed seed: songs whose times start again from zero, minutes below
// `minutes`, one of `fractions` fractions, and one stamp in eight a repeat of an earlier one.
std::vector<Time> songs(std::size_t count, int minutes, int fractions) {
    std::mt19937 random(7);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<Time> out;
    while (out.size() < count) {
        if (!out.empty() && below(8) == 0) {
            out.push_back(out[static_cast<std::size_t>(below(static_cast<int>(out.size())))]);
        } else {
            out.push_back(stamp(below(minutes), below(60), below(fractions) / static_cast<double>(fractions)));
        }
    }
    return out;
}

// Both ways of ordering: stamps close enough to count in one word, and stamps that are not.
TEST(TimeOrder, SortsStablyLikeStableSort) {
    const std::vector<std::vector<Time>> files = {
        // songs back to back, with repeated stamps: counted in one word
        {stamp(0, 3, 0.5), stamp(0, 1, 0.25), stamp(0, 3, 0.5), stamp(0, 1, 0.0), stamp(1, 0, 0.0),
         stamp(0, 1, 0.25), stamp(0, 3, -0.0), stamp(0, 3, 0.0), stamp(0, 2, 0.99), stamp(0, 1, 0.25)},
        // minutes and seconds spanning all of int, and many fractions: compared whole
        {stamp(INT_MAX, INT_MAX, 0.5), stamp(INT_MIN, INT_MIN, 0.1), stamp(INT_MAX, INT_MIN, 0.2),
         stamp(INT_MIN, INT_MAX, 0.3), stamp(INT_MAX, INT_MAX, 0.5), stamp(0, 0, -20.0), stamp(INT_MIN, INT_MIN, 0.1),
         stamp(0, 0, 9.9), stamp(INT_MIN, INT_MIN, 0.1)},
        // many songs back to back, some stamps repeated: keys of two radix digits
        songs(20000, 20, 100),
        // minutes far apart and many fractions: keys of four radix digits
        songs(20000, 5'000'000, 2000),
        // the whole edge table, twice
        [] {
            std::vector<Time> twice = edge_stamps();
            const std::vector<Time> again = edge_stamps();
            twice.insert(twice.end(), again.rbegin(), again.rend());
            return twice;
        }(),
    };
    for (const std::vector<Time>& times : files) {
        std::vector<TimeKey> keys;
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < times.size(); ++i) {
            keys.push_back(time_key(times[i]));
            expected.push_back(i);
        }
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
        EXPECT_EQ(stable_time_order(keys), expected) << times.size() << " stamps";
    }
}

}  // namespace
