// Test texts in other encodings, made by the C library's converter.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

/// `utf8` in `encoding` (an iconv name); a converter that is missing or refuses fails the test.
inline std::string encode(const std::string& utf8, const char* encoding) {
    const iconv_t cd = iconv_open(encoding, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(utf8.size() * 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    std::size_t in_left = utf8.size();
    std::size_t room = out.size();
    EXPECT_NE(iconv(cd, &in, &in_left, &to, &room), static_cast<std::size_t>(-1)) << encoding;
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}
