#include "utf8.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>

namespace {

// The checks below compare bytes with their top bit flipped: then one signed compare orders
// them as unsigned bytes.
__m128i flipped(__m128i x) { return _mm_xor_si128(x, _mm_set1_epi8(static_cast<char>(0x80))); }

// Lanes where the byte (of a flipped `x`) is at least k.
__m128i at_least(__m128i x, unsigned char k) { return _mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>((k - 1) ^ 0x80))); }

// Lanes where the byte (of a flipped `x`) is k.
__m128i equal(__m128i x, unsigned char k) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(k ^ 0x80))); }

// `block` moved up by N lanes, the lanes it leaves taken from the end of `before`.
template <int N>
__m128i after(__m128i block, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(block, N), _mm_srli_si128(before, 16 - N));
}

// Lanes of `block` that break UTF-8, given the block before it.
__m128i errors(__m128i block, __m128i before) {
    const __m128i now = flipped(block);
    const __m128i earlier = flipped(before);
    const __m128i previous = after<1>(now, earlier);
    // Every byte that a lead before it spans must be a continuation byte, and no other.
    const __m128i needed = _mm_or_si128(at_least(previous, 0xC0), _mm_or_si128(at_least(after<2>(now, earlier), 0xE0),
                                                                               at_least(after<3>(now, earlier), 0xF0)));
    const __m128i continuation = _mm_andnot_si128(at_least(now, 0xC0), at_least(now, 0x80));
    __m128i bad = _mm_xor_si128(needed, continuation);
    // Leads that are never used (overlong C0 and C1, F5 and above) ...
    bad = _mm_or_si128(bad, _mm_andnot_si128(at_least(now, 0xC2), at_least(now, 0xC0)));
    bad = _mm_or_si128(bad, at_least(now, 0xF5));
    // ... and the narrower second bytes after four leads: overlong forms, surrogates, past U+10FFFF.
    const __m128i high_second = at_least(now, 0xA0);
    const __m128i high_second_4 = at_least(now, 0x90);
    bad = _mm_or_si128(bad, _mm_andnot_si128(high_second, equal(previous, 0xE0)));
    bad = _mm_or_si128(bad, _mm_and_si128(high_second, equal(previous, 0xED)));
    bad = _mm_or_si128(bad, _mm_andnot_si128(high_second_4, equal(previous, 0xF0)));
    return _mm_or_si128(bad, _mm_and_si128(high_second_4, equal(previous, 0xF4)));
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    // It runs on every lyrics file, so sixteen bytes at a time; ASCII after ASCII is skipped.
    __m128i before = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if ((_mm_movemask_epi8(block) | _mm_movemask_epi8(before)) != 0 &&
            _mm_movemask_epi8(errors(block, before)) != 0) {
            return false;
        }
        before = block;
    }
    // The rest padded with zeros, which also shows a character cut at the end.
    char rest[16] = {};
    std::memcpy(rest, text.data() + i, text.size() - i);
    return _mm_movemask_epi8(errors(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rest)), before)) == 0;
}

#else

bool is_valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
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

#endif

void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
