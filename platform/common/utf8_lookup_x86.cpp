// Each pair of bytes is classified by three table lookups, on the high and low half of the
// first byte and the high half of the second, whose common bits name what is wrong with the
// pair; third and fourth bytes are then matched against the leads two and three bytes back.
#include "utf8_lookup_x86.h"

#ifdef LYRICDECK_UTF8_LOOKUP_SSSE3

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// What a pair of bytes (first, second) can have wrong; a pair is bad when all three lookups
// share a bit.
constexpr std::uint8_t too_short = 1 << 0;     // a lead, then no continuation
constexpr std::uint8_t too_long = 1 << 1;      // ASCII, then a continuation
constexpr std::uint8_t overlong_3 = 1 << 2;    // E0 80..9F
constexpr std::uint8_t too_large = 1 << 3;     // F4 90..BF, F5.. 90..BF
constexpr std::uint8_t surrogate = 1 << 4;     // ED A0..BF
constexpr std::uint8_t overlong_2 = 1 << 5;    // C0 or C1, then a continuation
constexpr std::uint8_t too_large_80 = 1 << 6;  // F5.. 80..8F
constexpr std::uint8_t overlong_4 = 1 << 6;    // F0 80..8F
constexpr std::uint8_t two_conts = 1 << 7;     // a continuation after a continuation
constexpr std::uint8_t carry = too_short | too_long | two_conts;

// By the high half of the first byte.
constexpr std::uint8_t first_high[16] = {
    too_long, too_long, too_long, too_long, too_long, too_long, too_long, too_long,
    two_conts, two_conts, two_conts, two_conts,
    too_short | overlong_2,
    too_short,
    too_short | overlong_3 | surrogate,
    too_short | too_large | too_large_80 | overlong_4,
};
// By the low half of the first byte.
constexpr std::uint8_t first_low[16] = {
    carry | overlong_3 | overlong_2 | overlong_4,
    carry | overlong_2,
    carry,
    carry,
    carry | too_large,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80 | surrogate,
    carry | too_large | too_large_80,
    carry | too_large | too_large_80,
};
// By the high half of the second byte.
constexpr std::uint8_t second_high[16] = {
    too_short, too_short, too_short, too_short, too_short, too_short, too_short, too_short,
    too_long | overlong_2 | two_conts | overlong_3 | too_large_80 | overlong_4,
    too_long | overlong_2 | two_conts | overlong_3 | too_large,
    too_long | overlong_2 | two_conts | surrogate | too_large,
    too_long | overlong_2 | two_conts | surrogate | too_large,
    too_short, too_short, too_short, too_short,
};

// Lead bytes two and three back, moved down so that 0x80 is set exactly for E0.. and F0..
constexpr char third_byte_lead = static_cast<char>(0xE0 - 0x80);
constexpr char fourth_byte_lead = static_cast<char>(0xF0 - 0x80);

#define SSSE3 __attribute__((target("ssse3"), always_inline)) inline

SSSE3 __m128i table16(const std::uint8_t (&t)[16]) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)); }

SSSE3 __m128i high_half(__m128i v) { return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)); }

// The bytes of `now` that break UTF-8 (non-zero lanes), given the block `before` it.
struct Ssse3Tables {
    __m128i first_high, first_low, second_high;
};
SSSE3 __m128i errors(__m128i now, __m128i before, const Ssse3Tables& t) {
    const __m128i prev1 = _mm_alignr_epi8(now, before, 15);
    const __m128i pairs = _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(t.first_high, high_half(prev1)),
                                                      _mm_shuffle_epi8(t.first_low, _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
                                        _mm_shuffle_epi8(t.second_high, high_half(now)));
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(now, before, 14), _mm_set1_epi8(third_byte_lead));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(now, before, 13), _mm_set1_epi8(fourth_byte_lead));
    const __m128i must_continue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(must_continue, pairs);
}

}  // namespace

__attribute__((target("ssse3"))) bool is_valid_utf8_ssse3(std::string_view text) {
    const Ssse3Tables t{table16(first_high), table16(first_low), table16(second_high)};
    __m128i before = _mm_setzero_si128();
    __m128i bad = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // ASCII after ASCII cannot be wrong.
        if (_mm_movemask_epi8(_mm_or_si128(now, before)) != 0) bad = _mm_or_si128(bad, errors(now, before, t));
        before = now;
    }
    // The rest padded with zeros, which also shows a character cut at the end.
    char rest[16] = {};
    if (i < text.size()) std::memcpy(rest, text.data() + i, text.size() - i);
    bad = _mm_or_si128(bad, errors(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rest)), before, t));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xFFFF;
}

#endif

#ifdef LYRICDECK_UTF8_LOOKUP_AVX2

namespace {

#define AVX2 __attribute__((target("avx2"), always_inline)) inline

AVX2 __m256i table32(const std::uint8_t (&t)[16]) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

AVX2 __m256i high_half(__m256i v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)); }

// `now` moved up by N bytes, the bytes it leaves taken from the end of `before`.
template <int N>
AVX2 __m256i back(__m256i now, __m256i before_and_now) {
    return _mm256_alignr_epi8(now, before_and_now, 16 - N);
}

struct Avx2Tables {
    __m256i first_high, first_low, second_high;
};
AVX2 __m256i errors(__m256i now, __m256i before, const Avx2Tables& t) {
    // The last half of `before` and the first of `now`: what each lane's alignr reaches back to.
    const __m256i joined = _mm256_permute2x128_si256(before, now, 0x21);
    const __m256i prev1 = back<1>(now, joined);
    const __m256i pairs = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(t.first_high, high_half(prev1)),
                         _mm256_shuffle_epi8(t.first_low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(t.second_high, high_half(now)));
    const __m256i third = _mm256_subs_epu8(back<2>(now, joined), _mm256_set1_epi8(third_byte_lead));
    const __m256i fourth = _mm256_subs_epu8(back<3>(now, joined), _mm256_set1_epi8(fourth_byte_lead));
    const __m256i must_continue =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(must_continue, pairs);
}

}  // namespace

__attribute__((target("avx2"))) bool is_valid_utf8_avx2(std::string_view text) {
    const Avx2Tables t{table32(first_high), table32(first_low), table32(second_high)};
    __m256i before = _mm256_setzero_si256();
    __m256i bad = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32) {
        const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i));
        // ASCII after ASCII cannot be wrong.
        if (_mm256_movemask_epi8(_mm256_or_si256(now, before)) != 0) bad = _mm256_or_si256(bad, errors(now, before, t));
        before = now;
    }
    // The rest padded with zeros, which also shows a character cut at the end.
    char rest[32] = {};
    if (i < text.size()) std::memcpy(rest, text.data() + i, text.size() - i);
    bad = _mm256_or_si256(bad, errors(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rest)), before, t));
    return _mm256_testz_si256(bad, bad) != 0;
}

#endif
