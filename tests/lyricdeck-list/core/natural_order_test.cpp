// The list's order: numbers in names by their value, case ignored, folders before sub-folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "natural_order.h"

namespace {

// Each pair must sort strictly in the given order. The test checks both directions, so a
// comparator that always returns the same non-zero value fails.
struct Before {
    const char* first;
    const char* second;
};

class NaturalOrder : public testing::TestWithParam<Before> {};

TEST_P(NaturalOrder, PutsFirstBeforeSecondAndNotTheOtherWay) {
    const Before& c = GetParam();
    EXPECT_LT(natural_compare(c.first, c.second), 0);
    EXPECT_GT(natural_compare(c.second, c.first), 0);
}

// Digit runs compare by value, even past 64 bits, so 2 comes before 10 and 9 before a twenty-digit
// number. Letters compare with case ignored.
INSTANTIATE_TEST_SUITE_P(Names, NaturalOrder, testing::Values(
    Before{"2 x.mp3", "10 x.mp3"},
    Before{"Track 9.flac", "Track 10.flac"},
    Before{"a2b", "a10"},
    Before{"alpha.mp3", "Bravo.mp3"},
    Before{"Alpha.mp3", "bravo.mp3"},
    Before{"9.mp3", "18446744073709551616.mp3"},   // beyond 64 bits
    Before{"abc", "abcd"},
    Before{"007 x", "8 x"},
    // Equal as numbers: the bytes decide, so that only equal names compare equal.
    Before{"01 a", "1 a"},
    Before{"B", "b"},
    Before{"zebra", "\xE6\x9C\x88\xE4\xBA\xAE"}));   // 月亮: beyond ASCII, after it

TEST(NaturalOrder, EqualOnlyForEqualNames) {
    EXPECT_EQ(natural_compare("10 x.mp3", "10 x.mp3"), 0);
    EXPECT_EQ(natural_compare("", ""), 0);
}

// Builds a song without lyrics, since only folder and media affect the order.
Song song(std::vector<std::string> folder, std::string media) { return {std::move(folder), std::move(media), "", false}; }

TEST(OrderSongs, ByFolderThenByNameEachFoldersOwnSongsFirst) {
    std::vector<Song> songs = {
        song({"Disc 10"}, "1.mp3"), song({"b"}, "x.mp3"), song({"Disc 2"}, "10 z.mp3"), song({}, "top.mp3"),
        song({"Disc 2", "extra"}, "a.mp3"), song({"Disc 2"}, "2 y.mp3"), song({}, "10 ten.mp3"), song({}, "9 nine.mp3"),
    };
    order_songs(songs);
    std::vector<std::string> order;
    // Each song is shown by its last folder part, which is enough to tell these folders apart.
    for (const Song& s : songs) order.push_back((s.folder.empty() ? "" : s.folder.back() + "|") + s.media);
    // Top-level songs come first, with 9 before 10 by value. Folders follow by name, Disc 2 before
    // Disc 10. A folder's own songs precede its sub-folder "extra".
    EXPECT_EQ(order, (std::vector<std::string>{"9 nine.mp3", "10 ten.mp3", "top.mp3", "b|x.mp3", "Disc 2|2 y.mp3",
                                               "Disc 2|10 z.mp3", "extra|a.mp3", "Disc 10|1.mp3"}));
}

}  // namespace
