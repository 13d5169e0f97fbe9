// The list's text on each system, the names it cannot hold, and the summary printed after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_text.h"
#include "shown_text.h"
#include "summary.h"

namespace {

// Song fields are folder parts, media, lyrics and has_lyrics. The first song sits at the top with
// lyrics; the second sits two folders deep under a non-ASCII folder name.
const std::vector<Song> songs = {
    {{}, "1 a.mp3", "1 a.lrc", true},
    {{"Disc 2", "\xE6\x9C\x88"}, "b .flac", "b .lrc", false},  // the trailing space is the name's
};

TEST(ListText, LinuxSlashesAndLineFeeds) {
    // Each song gives its lyrics line and then its media line. Folder parts are joined by the
    // given separator, and every line ends with the given line end.
    EXPECT_EQ(list_text(songs, {'/', "\n", "\""}),
              "1 a.lrc\n1 a.mp3\nDisc 2/\xE6\x9C\x88/b .lrc\nDisc 2/\xE6\x9C\x88/b .flac\n");
}

TEST(ListText, WindowsBackslashesAndCrLf) {
    EXPECT_EQ(list_text(songs, {'\\', "\r\n", ""}),
              "1 a.lrc\r\n1 a.mp3\r\nDisc 2\\\xE6\x9C\x88\\b .lrc\r\nDisc 2\\\xE6\x9C\x88\\b .flac\r\n");
}

TEST(ListText, DropsSongsWhosePathsCannotStandOnALineOrThePlayerRefuses) {
    std::vector<Song> all = {
        {{}, "line\nfeed.mp3", "line\nfeed.lrc", false},
        {{"ctrl\x1Az"}, "a.mp3", "a.lrc", false},
        {{}, "carriage\rreturn.mp3", "carriage\rreturn.lrc", false},  // the player keeps a lone CR
        {{"say \"hi\""}, "a.mp3", "a.lrc", false},
        {{}, "plain.mp3", "plain.lrc", false},
    };
    std::vector<std::string> dropped;
    // A dropped song is reported as its folder parts and media joined by '/', then its reason.
    for (const Unlistable& d : drop_unlistable(all, {'/', "\n", "\""})) dropped.push_back(d.path + ": " + d.why);
    // LF and Ctrl+Z would break the line reading that text_mode_lines models. The quote is refused
    // because the options' third field names it. The lone CR survives.
    EXPECT_EQ(dropped, (std::vector<std::string>{"line\nfeed.mp3: a list line cannot hold its name",
                                                 "ctrl\x1Az/a.mp3: a list line cannot hold its name",
                                                 "say \"hi\"/a.mp3: the player cannot open a name holding \""}));
    // Dropping removes songs in place and keeps the rest in their order.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].media, "carriage\rreturn.mp3");
    EXPECT_EQ(all[1].media, "plain.mp3");
}

TEST(Summary, CountsNamesTheSongsWithoutLyricsAndTheKeptList) {
    // Only songs[0] has has_lyrics, giving 2 songs and 1 with lyrics. The false flag means a new
    // list was written, and the non-empty backup name adds the kept-list line.
    EXPECT_EQ(summary_text(songs, '/', {"music/list3.txt", false, "list3.txt.1.bak"}),
              "Wrote music/list3.txt: 2 songs, 1 with lyrics.\n"
              "Without lyrics (1):\n"
              "  Disc 2/\xE6\x9C\x88/b .flac\n"
              "The old list is kept as list3.txt.1.bak.\n");
}

TEST(Summary, CountsWhatWasLeftOutAndShowsNamesHarmless) {
    const std::vector<Song> odd = {{{"\x1b]2;PWN\x07"}, "x\x1b[2J.mp3", "x\x1b[2J.lrc", false}};
    Skipped skipped;
    skipped.hidden_folders = 3;
    skipped.empty_files = 1;
    const std::string r = "\xEF\xBF\xBD";
    // Control bytes in the list path, the folder and the media name each become U+FFFD (EF BF BD),
    // so no escape sequence reaches the terminal. left_out_counts adds the 2 refused names to the
    // skipped counts.
    EXPECT_EQ(summary_text(odd, '/', {"a\rb/list3.txt", false, ""}, left_out_counts(skipped, 2)),
              "Wrote a" + r + "b/list3.txt: 1 song, 0 with lyrics.\n"
              "Left out: 3 hidden or system folders, 1 empty file, 2 names the player refuses.\n"
              "Without lyrics (1):\n"
              "  " + r + "]2;PWN" + r + "/x" + r + "[2J.mp3\n");
}

TEST(ShownText, NeutralisesControlsAndBrokenUtf8) {
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(shown_text("plain \xE6\x9C\x88 \xF0\x9F\x98\x80"), "plain \xE6\x9C\x88 \xF0\x9F\x98\x80");
    // Tab, LF, CR and DEL each become one replacement character, just like ESC.
    EXPECT_EQ(shown_text("\x1b[2J\t\n\r\x7F"), r + "[2J" + r + r + r + r);
    EXPECT_EQ(shown_text("\xC2\x9B" "31m \xC2\xA0"), r + "31m \xC2\xA0");  // C1 CSI; no-break space stays
    // Each byte of a broken sequence is replaced on its own. The lone FF, the truncated E6 9C and
    // the encoded surrogate ED A0 80 give one U+FFFD per byte.
    EXPECT_EQ(shown_text("\xFF\xE6\x9C" "a\xED\xA0\x80"), r + r + r + "a" + r + r + r);
}

TEST(Summary, SaysWhenTheListWasAlreadyThere) {
    // With the flag true the verb changes to "already holds". An empty backup name adds no
    // kept-list line.
    EXPECT_EQ(summary_text({songs[0]}, '\\', {".\\list3.txt", true, ""}),
              ".\\list3.txt already holds this list: 1 song, 1 with lyrics.\n");
}

}  // namespace
