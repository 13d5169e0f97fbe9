// The picture kept to draw the console again after fg: it must show what the terminal showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_picture.h"
#include "platform/console_text.h"

namespace {

using console_text::ConsolePicture;

// One step: a cursor move (x >= 0) or text through the filter, as the layer writes it.
struct Step {
    int x;
    int y;
    std::string text;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> rows;  // the four rows, trailing blanks left out
};

Step at(int x, int y) { return {x, y, ""}; }
Step text(std::string t) { return {-1, -1, std::move(t)}; }

TEST(ConsolePicture, KeepsWhatA45By4ConsoleShows) {
    const std::string wide = "\xE5\xA4\x9C";  // a double-width character
    const Case cases[] = {
        {"lines placed by the cursor", {at(0, 1), text("   one"), at(0, 2), text("   two")}, {"", "   one", "   two", ""}},
        {"line feeds scroll the top row out",
         {text("a\nb\nc\nd\ne")},
         {"b", "c", "d", "e"}},
        {"a long line breaks at the 45th column", {text(std::string(50, 'x'))}, {std::string(45, 'x'), "xxxxx", "", ""}},
        {"wide characters, one cut to the next line",
         {at(43, 0), text(wide + wide)},
         {std::string(43, ' ') + wide, wide, "", ""}},
        {"overwriting half a wide character blanks the other half",
         {text(wide + wide), at(1, 0), text("x")},
         {" x" + wide, "", "", ""}},
        {"a combining mark stays with its letter", {text("e\xCC\x81!")}, {"e\xCC\x81!", "", "", ""}},
        {"a tab moves to the next stop", {text("a\tb")}, {"a       b", "", "", ""}},
        {"a zero-width character after a tab keeps the rest of the row in place",
         {text("\t\xE2\x80\x8B" "a")},
         {"        \xE2\x80\x8B" "a", "", "", ""}},
        {"controls never reach the picture", {text("a\x1b]2;t\x07z")}, {"a\xEF\xBF\xBD]2;t\xEF\xBF\xBDz", "", "", ""}},
        {"blank lines scroll everything out", {text("one\ntwo"), text(std::string(8, '\n'))}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_text::Filter filter;
        filter.set_columns(45);
        ConsolePicture picture;
        picture.reset(45, 4);
        for (const Step& step : c.steps) {
            if (step.x >= 0) {
                picture.move_to(step.x, step.y);
                filter.moved_to(step.x);
            } else {
                picture.feed(filter.feed(step.text.data(), step.text.size()));
            }
        }
        for (int y = 0; y < 4; ++y) EXPECT_EQ(picture.row(y), c.rows[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

TEST(ConsolePicture, DrawsEachRowThenPutsTheCursorBack) {
    ConsolePicture picture;
    picture.reset(45, 4);
    picture.move_to(0, 1);
    picture.feed("   one");
    picture.move_to(0, 2);
    picture.feed("   two");
    picture.move_to(0, 0);
    EXPECT_EQ(picture.draw(), "\x1b[2;1H   one\x1b[3;1H   two\x1b[1;1H");
}

}  // namespace
