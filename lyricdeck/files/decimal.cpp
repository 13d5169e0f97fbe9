#include "decimal.h"

std::optional<long long> read_decimal(std::string_view text, long long lo, long long hi) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t first_digit = i;
    // Accumulate as a negative number so that the lowest value fits too.
    long long value = 0;
    const long long limit = negative ? lo : -hi;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int d = text[i] - '0';
        if (value < limit / 10 || value * 10 < limit + d) {
            return std::nullopt;
        }
        value = value * 10 - d;
    }
    if (i == first_digit) {
        return std::nullopt;
    }
    return negative ? value : -value;
}
