#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "utf8.h"
#include "utf8_checks.h"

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
        {std::string(31, 'a') + "\xE6\x9C\x88", true},   // a character across 32-byte blocks
        {std::string(32, 'a') + "\xE6\x9C", false},      // cut in the padded rest
        {std::string(30, 'a') + "\xF0\x9F\x8E", false},  // cut at the end of a whole block
        {std::string(15, 'a') + "\xE6" + std::string(16, 'b'), false},  // lead before ASCII blocks
    };
    for (const Utf8Check& check : utf8_checks()) {
        for (const Case& c : cases) {
            EXPECT_EQ(check.valid(c.text), c.valid) << check.name << ": " << c.text;
        }
    }
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
    }
}

// UTF-8 by its definition: each character decoded whole, then its value checked.
bool reference_valid(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t value;
        char32_t least;
        if (lead < 0x80) {
            length = 1, value = lead, least = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Text of characters from every encoded length and near every range edge, ASCII runs between
// them and, in some, one byte changed at random: each check must agree with the definition.
TEST(Utf8, EveryCheckAgreesWithTheDefinitionOnRandomText) {
    std::mt19937 random(17);
    const auto below = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random); };
    const char32_t edges[] = {0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    const std::vector<Utf8Check> checks = utf8_checks();
    int invalid = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::uint32_t pieces = below(40);
        for (std::uint32_t k = 0; k < pieces; ++k) {
            switch (below(4)) {
                case 0: text.append(below(40), static_cast<char>('a' + below(26))); break;
                case 1: append_utf8(edges[below(9)], text); break;
                case 2: append_utf8(0x80 + below(0xD800 - 0x80), text); break;
                default: append_utf8(0x10000 + below(0x100000), text); break;
            }
        }
        if (!text.empty() && below(2) == 0) text[below(static_cast<std::uint32_t>(text.size()))] = static_cast<char>(below(256));
        if (below(8) == 0) text.resize(below(static_cast<std::uint32_t>(text.size()) + 1));
        const bool expected = reference_valid(text);
        invalid += expected ? 0 : 1;
        for (const Utf8Check& check : checks) {
            ASSERT_EQ(check.valid(text), expected) << check.name << " at round " << round;
        }
    }
    // The mix must hold both answers in number, or it checks little.
    EXPECT_GT(invalid, 2000);
    EXPECT_LT(invalid, 18000);
}

// Every sequence of up to three bytes from a set of bytes that covers each kind of byte (ASCII,
// each continuation range, each lead), alone and after blocks of ASCII of several lengths.
TEST(Utf8, EveryCheckAgreesWithTheDefinitionOnShortSequences) {
    const unsigned char kinds[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFF};
    const std::vector<Utf8Check> checks = utf8_checks();
    for (std::size_t before : {0, 13, 15, 29, 31, 61}) {
        for (unsigned char a : kinds) {
            for (unsigned char b : kinds) {
                for (unsigned char c : kinds) {
                    for (const std::string& tail : {std::string(), std::string("\x80\x80"), std::string("z")}) {
                        const std::string text = std::string(before, 'x') + static_cast<char>(a) + static_cast<char>(b) +
                                                 static_cast<char>(c) + tail;
                        const bool expected = reference_valid(text);
                        for (const Utf8Check& check : checks) {
                            ASSERT_EQ(check.valid(text), expected)
                                << check.name << " after " << before << " bytes: " << +a << " " << +b << " " << +c << " + " << tail.size();
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
