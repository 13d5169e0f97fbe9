// The fake console's picture: both streams on the one console, as users see them.
#include <gtest/gtest.h>

#include <iostream>

#include "fake_test.h"
#include "platform/seam.h"

namespace {

class FakeConsolePicture : public FakeTest {};

TEST_F(FakeConsolePicture, ShowsStandardErrorWhereTheCursorIs) {
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), COORD{0, 1});
    std::cout << "   a lyric line" << std::flush;
    std::cerr << "\n\xE6\x97\xA0\xE6\xB3\x95\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x81\n" << std::flush;
    EXPECT_EQ(fake::console.picture(), "\n   a lyric line\n\xE6\x97\xA0\xE6\xB3\x95\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x81\n");
    EXPECT_EQ(fake::console.out(), "   a lyric line");
}

}  // namespace
