// The list's text on each system, the names it cannot hold, and the summary printed after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_text.h"
#include "summary.h"

namespace {

const std::vector<Song> songs = {
    {{}, "1 a.mp3", "1 a.lrc", true},
    {{"Disc 2", "\xE6\x9C\x88"}, "b .flac", "b .lrc", false},  // the trailing space is the name's
};

TEST(ListText, LinuxSlashesAndLineFeeds) {
    EXPECT_EQ(list_text(songs, {'/', "\n"}),
              "1 a.lrc\n1 a.mp3\nDisc 2/\xE6\x9C\x88/b .lrc\nDisc 2/\xE6\x9C\x88/b .flac\n");
}

TEST(ListText, WindowsBackslashesAndCrLf) {
    EXPECT_EQ(list_text(songs, {'\\', "\r\n"}),
              "1 a.lrc\r\n1 a.mp3\r\nDisc 2\\\xE6\x9C\x88\\b .lrc\r\nDisc 2\\\xE6\x9C\x88\\b .flac\r\n");
}

TEST(ListText, DropsSongsWhosePathsCannotStandOnALine) {
    std::vector<Song> all = {
        {{}, "line\nfeed.mp3", "line\nfeed.lrc", false},
        {{"ctrl\x1Az"}, "a.mp3", "a.lrc", false},
        {{}, "carriage\rreturn.mp3", "carriage\rreturn.lrc", false},  // the player keeps a lone CR
        {{}, "plain.mp3", "plain.lrc", false},
    };
    EXPECT_EQ(drop_unlistable(all, '/'), (std::vector<std::string>{"line\nfeed.mp3", "ctrl\x1Az/a.mp3"}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].media, "carriage\rreturn.mp3");
    EXPECT_EQ(all[1].media, "plain.mp3");
}

TEST(Summary, CountsNamesTheSongsWithoutLyricsAndTheKeptList) {
    EXPECT_EQ(summary_text(songs, '/', {"music/list3.txt", false, "list3.txt.1.bak"}),
              "Wrote music/list3.txt: 2 songs, 1 with lyrics.\n"
              "Without lyrics (1):\n"
              "  Disc 2/\xE6\x9C\x88/b .flac\n"
              "The old list is kept as list3.txt.1.bak.\n");
}

TEST(Summary, SaysWhenTheListWasAlreadyThere) {
    EXPECT_EQ(summary_text({songs[0]}, '\\', {".\\list3.txt", true, ""}),
              ".\\list3.txt already holds this list: 1 song, 1 with lyrics.\n");
}

}  // namespace
