#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cell_width.h"
#include "platform/console_text.h"

namespace {

using console_text::Filter;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Case {
    const char* name;
    int columns;                      // 0: no wrapping
    std::vector<std::string> writes;  // one feed() each
    std::string out;                  // all the bytes that reach the terminal
    int column;                       // where the cursor stands afterwards
};

TEST(ConsoleText, ControlsBecomeReplacementsAndLinesBreakAsTheConsoleWould) {
    const std::string a45 = times(45, "a");
    const Case cases[] = {
        {"plain text", 45, {"hello"}, "hello", 5},
        {"OSC title change", 0, {"\x1b]2;pwned\x07"}, R + "]2;pwned" + R, 10},
        {"screen switch and clear", 0, {"\x1b[?1049h\x1b[2J"}, R + "[?1049h" + R + "[2J", 12},
        {"other C0 and DEL", 0, {"a\x01\x08\x0b\x7f"}, "a" + R + R + R + R, 5},
        {"tab and CR LF kept without a width", 0, {"a\tb\r\nc"}, "a\tb\nc", 1},
        {"C1 range", 0, {"\xC2\x80\xC2\x9B\xC2\x9F"}, R + R + R, 3},
        {"just past C1", 0, {"\xC2\xA0\xC3\xA9"}, "\xC2\xA0\xC3\xA9", 2},
        {"C1 split over two writes", 0, {"x\xC2", "\x9B" "y"}, "x" + R + "y", 3},
        {"CJK split over three writes", 0, {"\xE6", "\x9C", "\x88"}, "\xE6\x9C\x88", 2},
        {"lone continuation byte", 0, {"\x80" "a"}, R + "a", 2},
        {"overlong slash", 0, {"\xC0\xAF"}, R + R, 2},
        {"surrogate", 0, {"\xED\xA0\x80"}, R + R + R, 3},
        {"cut-off sequence before ASCII", 0, {"\xE6\x9C" "a"}, R + "a", 2},
        {"past U+10FFFF", 0, {"\xF4\x90\x80\x80"}, R + R + R + R, 4},
        {"four-byte character", 0, {"\xF0\x9F\x98\x80"}, "\xF0\x9F\x98\x80", 2},
        {"46 cells wrap at 45", 45, {a45 + "b"}, a45 + "\r\nb", 1},
        {"a full line then LF is one line", 45, {a45 + "\n" + "b"}, a45 + "\r\nb", 1},
        {"LF returns to the left edge", 45, {"ab\ncd"}, "ab\r\ncd", 2},
        {"lone CR", 45, {"abc\rd"}, "abc" + R + "d", 5},
        {"CR LF split over two writes", 45, {"ab\r", "\ncd"}, "ab\r\ncd", 2},
        {"CR before anything but LF", 45, {"a\r\r", "\x01"}, "a" + R + R + R, 4},
        {"wide character breaks before the last cell", 45, {times(44, "a") + "\xE6\x9C\x88"},
         times(44, "a") + "\r\n\xE6\x9C\x88", 2},
        {"22 wide characters fill 44 cells", 45, {times(23, "\xE6\x9C\x88")},
         times(22, "\xE6\x9C\x88") + "\r\n\xE6\x9C\x88", 2},
        {"combining mark on the last cell stays", 45, {times(44, "a") + "e\xCC\x81"}, times(44, "a") + "e\xCC\x81", 45},
        {"replacement wraps like any cell", 45, {a45 + "\x1b"}, a45 + "\r\n" + R, 1},
        {"tab to the next stop", 45, {"ab\tc"}, "ab\x1b[6Cc", 9},
        {"tab stops at the last cell", 45, {times(43, "a") + "\t\t"}, times(43, "a") + "\x1b[1C", 44},
    };
    for (const Case& c : cases) {
        Filter filter;
        filter.set_columns(c.columns);
        std::string out;
        for (const std::string& w : c.writes) out += filter.feed(w.data(), w.size());
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_EQ(filter.column(), c.column) << c.name;
    }
}

TEST(ConsoleText, CursorMoveEndsAWaitingSequenceAndSetsTheColumn) {
    Filter filter;
    filter.set_columns(45);
    EXPECT_EQ(filter.feed("ab\xE6\x9C", 4), "ab");
    EXPECT_EQ(filter.flush(), R);
    EXPECT_EQ(filter.flush(), "");
    filter.moved_to(44);
    // The rest of the cut sequence is a stray byte now and takes the last cell; the wide
    // character that follows starts the next line.
    EXPECT_EQ(filter.feed("\x88\xE6\x9C\x88", 4), R + "\r\n\xE6\x9C\x88");
    EXPECT_EQ(filter.column(), 2);
}

TEST(CellWidth, WideNarrowAndZero) {
    struct Width {
        char32_t cp;
        int cells;
    };
    const Width cases[] = {{U'a', 1},      {0xE9, 1},      {0x0301, 0},    {0x200B, 0},  {0x6708, 2},
                           {0xD55C, 2},    {0x3042, 2},    {0x3000, 2},    {0xFF21, 2},  {0xFF61, 1},
                           {0x1F600, 2},   {0x20000, 2},   {0x0416, 1},    {0xFE0F, 0},  {0x3099, 0}};
    for (const Width& w : cases) EXPECT_EQ(console_text::cell_width(w.cp), w.cells) << std::hex << unsigned(w.cp);
}

}  // namespace
