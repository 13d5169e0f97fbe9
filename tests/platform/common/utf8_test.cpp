#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

// A wrong answer here either changes a UTF-8 file or leaves a legacy one undecoded.
TEST(Utf8, TellsWellFormedTextFromTheRest) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII, longer than eight bytes", true},
        {"a\xC2\x80z", true},                      // U+0080
        {"\xDF\xBF", true},                        // U+07FF
        {"\xE0\xA0\x80", true},                    // U+0800
        {"\xED\x9F\xBF", true},                    // U+D7FF, before the surrogates
        {"\xEE\x80\x80", true},                    // U+E000, after them
        {"\xF0\x90\x80\x80", true},                // U+10000
        {"\xF4\x8F\xBF\xBF", true},                // U+10FFFF
        {"12345678月光落在河面上12345678", true},  // ASCII words around a multi-byte run
        {"\xC0\xAF", false},                       // overlong '/'
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},                   // overlong U+07FF
        {"\xED\xA0\x80", false},                   // surrogate U+D800
        {"\xF0\x8F\xBF\xBF", false},               // overlong U+FFFF
        {"\xF4\x90\x80\x80", false},               // U+110000
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\x80", false},                           // a continuation without its lead
        {"abcdefgh\xE6\x9C", false},               // cut at the end, after an ASCII word
        {"\xE6\x9C" "A", false},                   // cut before an ASCII byte
        {"\xC3\xA9\xC3", false},
        {"\xD4\xE3\xC9\xCF", false},               // GBK
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
    }
}

}  // namespace
