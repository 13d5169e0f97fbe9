// Getlinelrc and Time::parse on arbitrary lines, checked against the C library's strtoll and
// the rules of the line format.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/lyrics.h"
#include "fuzz_support.h"

namespace {

// The C library's reading of a leading decimal number, limited to 32 bits; none when it has
// no digit or leaves that range.
bool c_decimal(const std::string& text, long long& value) {
    const char* begin = text.c_str();  // stops at a NUL, as a digit run does
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(begin, &end, 10);
    return end != begin && errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

// The three texts a tag splits into: minutes, seconds and fraction.
struct TagPieces {
    std::string minutes, seconds, fraction;
};

TagPieces cut(const std::string& t) {
    const std::size_t colon = t.find(':');
    const std::size_t point = t.find('.');
    TagPieces p;
    p.minutes = colon == std::string::npos ? t : t.substr(0, colon);
    if (colon != std::string::npos) {
        p.seconds = point != std::string::npos && colon < point ? t.substr(colon + 1, point - colon - 1)
                                                                  : t.substr(colon + 1);
    } else {
        p.seconds = point != std::string::npos ? t.substr(0, point) : t;
    }
    p.fraction = point == std::string::npos ? t : t.substr(point + 1);
    return p;
}

bool same_time(const Time& a, const Time& b) {
    return a.mi == b.mi && a.s == b.s && a.tot == b.tot &&
           (a.s2 == b.s2 || (std::isnan(a.s2) && std::isnan(b.s2)));
}

void check_time(const std::string& tag, const std::string& line) {
    const std::optional<Time> time = Time::parse(tag);
    const TagPieces p = cut(tag);
    long long mi = 0;
    long long s = 0;
    const bool numbers = c_decimal(p.minutes, mi) && c_decimal(p.seconds, s);
    if (!time) {
        // Only a missing or too large number, or a fraction of hundreds of bytes, is refused.
        FUZZ_REQUIRE(!numbers || p.fraction.size() > 300, printable(line));
        FUZZ_REQUIRE(same_time(Time(tag), Time()), printable(line));
        return;
    }
    FUZZ_REQUIRE(numbers, printable(line));
    FUZZ_REQUIRE(time->mi == mi && time->s == s, printable(line));
    FUZZ_REQUIRE(std::isfinite(1000.0 * time->s2), printable(line));
    const long long whole = 60000LL * mi + 1000LL * s;
    FUZZ_REQUIRE(time->tot == whole + static_cast<long long>(1000.0 * time->s2), printable(line));
    // A fraction of decimal digits adds at most a second (all nines round up to one).
    if (p.fraction.find_first_not_of("0123456789") == std::string::npos) {
        FUZZ_REQUIRE(time->tot - whole >= 0 && time->tot - whole <= 1000, printable(line));
    }
    FUZZ_REQUIRE(same_time(Time(tag), *time), printable(line));
    // The order must be a strict weak order for the sort: no time sorts before itself.
    FUZZ_REQUIRE(!(*time < *time), printable(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto [parsed, rejected] = Getlinelrc(line);
    const std::size_t left = line.find('[');
    const std::size_t right = line.find(']');
    const bool bracketed = left != std::string::npos && right != std::string::npos && left < right;
    if (bracketed) {
        const std::string tag = line.substr(left + 1, right - left - 1);
        check_time(tag, line);
        FUZZ_REQUIRE(rejected == !Time::parse(tag).has_value(), printable(line));
    } else {
        FUZZ_REQUIRE(rejected, printable(line));
    }
    if (rejected) {
        FUZZ_REQUIRE(same_time(parsed.t, Time()) && parsed.word.empty(), printable(line));
        return 0;
    }
    FUZZ_REQUIRE(same_time(parsed.t, *Time::parse(line.substr(left + 1, right - left - 1))), printable(line));
    FUZZ_REQUIRE(parsed.word == line.substr(right + 1), printable(line));
    return 0;
}
