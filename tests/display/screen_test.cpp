/*
 * Checks how the Screen held in S lays its lines out on the fake console. print only stores a
 * line, with a three-space indent, in the next of three slots. reprint draws the held lines and
 * ends by moving the cursor to 0,0.
 */
#include <gmock/gmock.h>

#include "fake_test.h"
#include "display/screen.h"
#include "state/shared_state.h"

namespace {

class ScreenPicture : public FakeTest {};

struct RowCase {
    int lines;
    int border;
    const char* picture;
};

// With Board_flag set, one line is drawn on row 1 and three start at row 0. Cleared, one line goes
// to row 2 and three start at row 1. Two lines take rows 1 and 2 either way.
TEST_F(ScreenPicture, CentresTheHeldLinesByRow) {
    const RowCase cases[] = {
        {0, 1, "\n\n\n"},
        {0, 0, "\n\n\n"},
        {1, 1, "\n   one\n\n"},
        {1, 0, "\n\n   one\n"},
        {2, 1, "\n   one\n   two\n"},
        {2, 0, "\n   one\n   two\n"},
        {3, 1, "   one\n   two\n   three\n"},
        {3, 0, "\n   one\n   two\n   three"},
    };
    const char* texts[] = {"one", "two", "three"};
    for (const RowCase& c : cases) {
        // S and the console outlive each pass of the loop, so each case resets both first.
        fake::console.reset();
        S = Screen{};
        Board_flag = c.border;
        for (int i = 0; i < c.lines; ++i) S.print(texts[i]);
        S.reprint();
        EXPECT_EQ(fake::console.picture(), c.picture) << c.lines << " lines, border " << c.border;
        EXPECT_EQ(fake::console.transcript().back(), "move 0,0");
    }
}

TEST_F(ScreenPicture, FourthLineDropsTheOldest) {
    for (const char* t : {"1", "2", "3", "4"}) S.print(t);
    // Once the three slots are full, tp stays at 3 and the oldest line is dropped instead.
    EXPECT_EQ(S.tp, 3);
    S.reprint();
    EXPECT_EQ(fake::console.picture(), "   2\n   3\n   4\n");
    EXPECT_TRUE(fake::console.out().find("   1") == std::string::npos);  // print alone writes nothing
}

TEST_F(ScreenPicture, ClearBlanksAndReprintThenDrawsNothing) {
    S.print("old");
    S.print("");
    // An empty text is still held, as the bare indent.
    EXPECT_EQ(S.s[1], "   ");
    S.reprint();
    S.clear();
    EXPECT_EQ(fake::console.picture(), "\n\n\n");
    // After clear, reprint draws none of the held lines, though their slots keep the text; the
    // next print goes into slot 0 again.
    S.reprint();
    EXPECT_EQ(fake::console.picture(), "\n\n\n");
    EXPECT_EQ(S.s[0], "   old");  // still in its slot, not shown
    S.print("new");
    EXPECT_EQ(S.s[0], "   new");
}

TEST_F(ScreenPicture, ReprintTwiceGivesTheSamePicture) {
    S.print("a");
    S.print("b");
    S.reprint();
    const std::string first = fake::console.picture();
    S.reprint();
    EXPECT_EQ(fake::console.picture(), first);
}

TEST_F(ScreenPicture, LongLineIsWrittenWholeAndWrapsIntoTheNextRow) {
    const std::string long_text(50, 'x');
    S.print(long_text);
    S.reprint();
    EXPECT_NE(fake::console.out().find("   " + long_text), std::string::npos);
    // The indent plus 50 characters is 53 cells. The fake console's rows hold 45, so 42 characters
    // stay on row 1 and the other 8 wrap to row 2.
    EXPECT_EQ(fake::console.picture(), "\n   " + std::string(42, 'x') + "\n" + std::string(8, 'x') + "\n");
}

TEST_F(ScreenPicture, WideCharactersTakeTwoCellsAndWrapWhereTheTerminalDoes) {
    // 22 characters two cells wide after the three-cell indent: 21 fill the row, one wraps.
    std::string wide_text;
    for (int i = 0; i < 22; ++i) wide_text += "\xE6\x9C\x88";
    S.print(wide_text);
    S.reprint();
    EXPECT_EQ(fake::console.picture(), "\n   " + wide_text.substr(0, 21 * 3) + "\n" + wide_text.substr(21 * 3) + "\n");
}

TEST_F(ScreenPicture, WithoutAConsoleTheTextStillGoesOut) {
    fake::console.set_output(fake::Console::Output::invalid);
    S.print("a");
    S.reprint();
    // Without a valid console, reprint still writes eight newlines and then the held line, and it
    // makes no cursor move.
    EXPECT_EQ(fake::console.out(), std::string(8, '\n') + "   a");
    EXPECT_TRUE(fake::console.transcript().size() == 1);  // no cursor moves
}

}  // namespace
