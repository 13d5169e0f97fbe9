#include "utf8_checks.h"

#include <cstdint>
#include <cstring>

#include "utf8_lookup_x86.h"

namespace {

// A byte at a time, except for runs of ASCII, which go eight bytes at a time.
bool is_valid_utf8_portable(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The second byte's range is narrower after four leads: overlong forms, surrogates
        // and values past U+10FFFF are not UTF-8.
        std::ptrdiff_t trail;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= trail || p[1] < low || p[1] > high) return false;
        for (std::ptrdiff_t i = 2; i <= trail; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += trail + 1;
    }
    return true;
}

}  // namespace

std::vector<Utf8Check> utf8_checks() {
    std::vector<Utf8Check> checks{{"portable", is_valid_utf8_portable}};
#ifdef LYRICDECK_UTF8_LOOKUP_SSSE3
    if (__builtin_cpu_supports("ssse3")) checks.push_back({"ssse3", is_valid_utf8_ssse3});
#endif
#ifdef LYRICDECK_UTF8_LOOKUP_AVX2
    if (__builtin_cpu_supports("avx2")) checks.push_back({"avx2", is_valid_utf8_avx2});
#endif
    return checks;
}
