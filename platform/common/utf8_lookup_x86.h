// Checks of well-formed UTF-8 by nibble lookup tables, on x86 processors that have the
// instructions. Private to utf8_checks.cpp.
#pragma once

#include <string_view>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define LYRICDECK_UTF8_LOOKUP_SSSE3 1
// Not on Windows: GCC there does not align the stack for spilled 32-byte registers.
#if !defined(_WIN32)
#define LYRICDECK_UTF8_LOOKUP_AVX2 1
#endif
#endif

#ifdef LYRICDECK_UTF8_LOOKUP_SSSE3
/// True when `text` is well-formed UTF-8; sixteen bytes at a time; needs SSSE3.
bool is_valid_utf8_ssse3(std::string_view text);
#endif

#ifdef LYRICDECK_UTF8_LOOKUP_AVX2
/// True when `text` is well-formed UTF-8; thirty-two bytes at a time; needs AVX2.
bool is_valid_utf8_avx2(std::string_view text);
#endif
