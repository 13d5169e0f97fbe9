/*
 * Checks Getlinelrc, which splits one lyrics line into a Time and the text after its first tag and
 * returns a flag for lines it rejects, and checks how linelrc values order. Parameterised cases
 * give the fields each accepted line must yield. Rejected lines must come back with a zero total
 * and empty text. Fixed tests cover the 32-bit edges, long fractions, the Time constructor and
 * sorting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/lyrics.h"

namespace {

// One accepted line with the fields its parse must give; mi and s are the numbers before and after
// the colon, and tot is the total, as 5.5 seconds giving 5500 shows.
struct ParsedCase {
    std::string line;
    int mi;
    int s;
    long long tot;
    std::string word;
};

class ParsesTimedLine : public ::testing::TestWithParam<ParsedCase> {};

// ASSERT rather than EXPECT, so a rejected line stops before its default fields are compared.
TEST_P(ParsesTimedLine, GivesFieldsOfTheWorkedExamples) {
    const ParsedCase& c = GetParam();
    auto [line, rejected] = Getlinelrc(c.line);
    ASSERT_FALSE(rejected);
    EXPECT_EQ(line.t.mi, c.mi);
    EXPECT_EQ(line.t.s, c.s);
    EXPECT_EQ(line.t.tot, c.tot);
    EXPECT_EQ(line.word, c.word);
}

// Leading text before a tag is skipped, and only the first tag counts, so later tags stay in the
// text; a UTF-8 mark before the tag is dropped; negative minutes subtract (-60000 + 2000 =
// -58000); a space before the minutes is allowed; trailing CR and multibyte text are kept as they
// are.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesTimedLine,
    ::testing::Values(ParsedCase{"[01:02.34]text", 1, 2, 62339, "text"},  // repeated division rounds down
                      ParsedCase{"[00:05.5]Hi", 0, 5, 5500, "Hi"},
                      ParsedCase{"[00:12.3456]t", 0, 12, 12345, "t"},
                      ParsedCase{"[01:02]abc", 1, 2, 62020, "abc"},  // no point: whole tag is the fraction
                      ParsedCase{"[00:01.5x]q", 0, 1, 2220, "q"},
                      ParsedCase{"abc[00:01.00]x[00:02.00]y", 0, 1, 1000, "x[00:02.00]y"},
                      ParsedCase{"\xEF\xBB\xBF[00:03.00] lead", 0, 3, 3000, " lead"},
                      ParsedCase{"[-1:02.00]n", -1, 2, -58000, "n"},
                      ParsedCase{"[00:00.00] ", 0, 0, 0, " "},
                      ParsedCase{"[ 3:04.00]w", 3, 4, 184000, "w"},
                      ParsedCase{"[00:02.00]\xE6\x9C\x88\r", 0, 2, 2000, "\xE6\x9C\x88\r"}));

class RejectsLine : public ::testing::TestWithParam<std::string> {};

// A rejected line carries no leftover data, so callers can drop it by the flag alone.
TEST_P(RejectsLine, AsEmptyLineWithFlag) {
    auto [line, rejected] = Getlinelrc(GetParam());
    EXPECT_TRUE(rejected);
    EXPECT_EQ(line.t.tot, 0);
    EXPECT_EQ(line.word, "");
}

// Rejections come from missing or misplaced brackets, tags whose fields are not numbers, values
// past 32 bits (2147483648 is one above the largest int), and 400-digit fractions whose running
// value overflows.
INSTANTIATE_TEST_SUITE_P(
    Lines, RejectsLine,
    ::testing::Values("", "plain text", "[00:01.00 no close", "00:01.00] no open", "]x[00:01.00]y",
                      // metadata and empty tags hold no time
                      "[ti:Moonfall]", "[ar:Someone]", "[offset:+200]", "[]x", "[:]x", "[.5]x",
                      // numbers beyond 32 bits
                      "[2147483648:00.00]x", "[00:-2147483649.00]x",
                      // fractions that reach infinity on the way, upwards and downwards
                      "[00:00." + std::string(400, '9') + "]x", "[00:00." + std::string(400, '\xFF') + "]x"));

// The largest int minutes and the smallest int seconds are both accepted; 60000 × 2147483647 is
// beyond any 32-bit value, so the expected total is computed in long long.
TEST(LyricTime, StaysExactAtTheEdgesOf32Bits) {
    auto [line, rejected] = Getlinelrc("[2147483647:-2147483648.00]x");
    ASSERT_FALSE(rejected);
    EXPECT_EQ(line.t.tot, 60000LL * 2147483647 - 1000LL * 2147483648LL);
}

// Thirty nines stay finite, unlike the 400 above, so the line is kept, and the fraction comes out
// as a whole second, 1000.
TEST(LyricTime, KeepsLongFinitePrecisionFractions) {
    auto [line, rejected] = Getlinelrc("[00:00." + std::string(30, '9') + "]x");
    ASSERT_FALSE(rejected);
    EXPECT_EQ(line.t.tot, 1000);
}

// Text with no time in it leaves every field zero rather than failing.
TEST(LyricTime, ConstructorGivesZeroForATagWithoutTime) {
    Time t(std::string("ti:Moonfall"));
    EXPECT_EQ(t.mi, 0);
    EXPECT_EQ(t.s, 0);
    EXPECT_EQ(t.tot, 0);
}

// [00:75.00] has a total of 75000 and [01:10.00] has 70000, yet a sorts before b because mi is
// compared first; -1 minutes sorts first, and .05 sorts before .50.
TEST(LyricOrder, ComparesMinutesThenSecondsThenFractionIgnoringTotal) {
    std::vector<std::string> file = {"[01:10.00]b", "[00:75.00]a", "[00:02.50]c", "[-1:00.00]neg", "[00:02.05]d"};
    std::vector<linelrc> lines;
    for (const auto& text : file) lines.push_back(Getlinelrc(text).first);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> words;
    for (const auto& l : lines) words.push_back(l.word);
    EXPECT_EQ(words, (std::vector<std::string>{"neg", "d", "c", "a", "b"}));
}

// Equal stamps compare equal whatever the text, which lets a stable sort keep such lines in file
// order.
TEST(LyricOrder, IgnoresTheText) {
    linelrc a = Getlinelrc("[00:01.00]zzz").first;
    linelrc b = Getlinelrc("[00:01.00]aaa").first;
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

}  // namespace
