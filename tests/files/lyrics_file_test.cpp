/*
 * Tests LRC::read, which sets pos to the path and s to the timed lines sorted by time. The tests
 * also cover T.read, which pairs the lines of a list file into lyrics and media entries in T.vec.
 * Cases cover line ends, Ctrl+Z, byte-order marks, the order of equal stamps, large files checked
 * against a line-by-line parse, missing files and UTF-16 lists. Two tests run the player under the
 * fake clock, media and console to see that lyrics show on time.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_test.h"
#include "files/lyrics.h"
#include "state/shared_state.h"

namespace {

using ::testing::ElementsAre;

// Collects each stored line's text in the order LRC keeps them, which is the order the tests
// compare.
std::vector<std::string> words(const LRC& lrc) {
    std::vector<std::string> out;
    for (const linelrc& line : lrc.s) out.push_back(line.word);
    return out;
}

class LyricsFile : public FakeTest {};

// The title tag, the blank line, the untagged line, the stamp with no text and the line with a
// stray ']' before its tag are all dropped; the rest sort by time, and the leading space of '
// first' is kept.
TEST_F(LyricsFile, KeepsTimedLinesSortedAndDropsTheRest) {
    write_file("song.lrc",
               "[ti:Title]\n"
               "\n"
               "[00:03.00]third\n"
               "no tag at all\n"
               "[00:12.00]\n"          // nothing after the tag
               "[00:01.00] first\n"
               "]x[00:02.00]broken\n"
               "[00:02.00]second\n");
    LRC lrc;
    // A cursor is set before reading, so the check after read shows that an existing file leaves
    // it unchanged.
    lrc.now = 7;
    lrc.read("song.lrc");
    EXPECT_EQ(lrc.pos, "song.lrc");
    EXPECT_THAT(words(lrc), ElementsAre(" first", "second", "third"));
    EXPECT_EQ(lrc.now, 7);  // reading leaves the cursor to its owner
}

// Old Mac editors end lines with a CR alone: such a line ends there, as at a line feed.
TEST_F(LyricsFile, ReadsLfCrLfAndCrOnlyLineEndsAlike) {
    // Line ends are LF, CR LF, a lone CR, CR CR LF, LF CR, and a CR before an untimed line; the
    // empty lines that doubled ends make are dropped, so each text gives the same three lines.
    const std::vector<std::string> texts = {
        "[00:01.00]one\n[00:02.00]two\n[00:03.00]three",
        "[00:01.00]one\r\n[00:02.00]two\r\n[00:03.00]three",
        "[00:01.00]one\r[00:02.00]two\r[00:03.00]three\r",
        "[00:01.00]one\r\r\n[00:02.00]two\n\r[00:03.00]three\r\n",
        "[00:01.00]one\rnot timed\n[00:02.00]two\r[00:03.00]three",
    };
    for (const std::string& text : texts) {
        write_file("song.lrc", text);
        LRC lrc;
        lrc.read("song.lrc");
        EXPECT_THAT(words(lrc), ElementsAre("one", "two", "three")) << ::testing::PrintToString(text);
    }
}

// The player's lines come on time from a CR-only file, and no CR reaches the console.
TEST_F(LyricsFile, CrOnlyFileShowsItsLinesOnTime) {
    // The stamps fall at 100 and 600 on the fake clock: at 400 only the first has come, and by the
    // end at 900 the second has too.
    write_file("cr.lrc", "[ti:Old Mac]\r[00:00.10]first line\r[00:00.60]second line\r");
    write_file("list3.txt", "cr.lrc\ncr.wav\n");
    fake::media.file("cr.wav", 2000);
    std::string at_400;
    // Keeps the console as it stands at 400, between the two stamps.
    fake::clock.at(400, [&at_400] { at_400 = fake::console.picture(); });
    fake::clock.end_at(900);
    fake::run_until_end([] {
        T.read("list3");
        T.Play();
    });
    EXPECT_THAT(at_400, ::testing::HasSubstr("first line"));
    EXPECT_THAT(at_400, ::testing::Not(::testing::HasSubstr("second line")));
    EXPECT_THAT(fake::console.picture(), ::testing::HasSubstr("second line"));
    // No CR may reach the console, so each line from the CR-only file arrives without its line
    // end.
    EXPECT_THAT(fake::console.picture(), ::testing::Not(::testing::HasSubstr("\r")));
}

TEST_F(LyricsFile, StopsAtCtrlZ) {
    // The Ctrl+Z byte inside the second line ends the text there: that line keeps 'tw', and the
    // third line is never read.
    write_file("z.lrc", "[00:01.00]one\n[00:02.00]tw\x1Ao\n[00:03.00]three\n");
    LRC lrc;
    lrc.read("z.lrc");
    EXPECT_THAT(words(lrc), ElementsAre("one", "tw"));
}

// Stamps run from 50 seconds down to 11, two lines under each; after sorting, each pair keeps its
// file order, the line first and then its translation.
TEST_F(LyricsFile, LinesUnderOneStampKeepTheirFileOrder) {
    // A bilingual file written backwards: enough lines that an unstable sort reorders pairs.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 40; i > 0; --i) {
        const std::string tag = "[00:" + std::to_string(10 + i) + ".00]";
        text += tag + "line " + std::to_string(i) + "\n" + tag + "translation " + std::to_string(i) + "\n";
    }
    for (int i = 1; i <= 40; ++i) {
        expected.push_back("line " + std::to_string(i));
        expected.push_back("translation " + std::to_string(i));
    }
    write_file("both.lrc", text);
    LRC lrc;
    lrc.read("both.lrc");
    EXPECT_EQ(words(lrc), expected);
}

// Files large enough for every way the reader orders lines: each must give exactly what
// parsing its lines one by one and a stable sort by time give.
TEST_F(LyricsFile, LargeFilesReadAsTheirLinesParsedOneByOne) {
    // Builds a tag without zero padding, so tag(0, 5, 7) gives "[0:5.7]".
    const auto tag = [](long long mi, long long s, int centis) {
        return "[" + std::to_string(mi) + ":" + std::to_string(s) + "." + std::to_string(centis) + "]";
    };
    const auto text = [](int i) {
        return i % 3 == 0 ? std::string("oh") : "line " + std::to_string(i) + " of a verse that is long enough";
    };
    struct Case {
        const char* name;
        std::string file;
    };
    std::vector<Case> cases = {{"in order, CR LF", "[ti:x]\r\n"}, {"backwards, in pairs", ""},
                               {"songs back to back", ""}, {"a few out of order", ""},
                               {"minutes far apart", ""}};
    for (int i = 0; i < 3000; ++i) {
        // For i below 3000, i / 6000 is 0 and i / 100 % 60 steps the seconds every hundred lines,
        // so this case is already in order; every eighth line adds a blank CR LF line.
        cases[0].file += tag(i / 6000, i / 100 % 60, i % 100) + text(i) + "\r\n" + (i % 8 == 0 ? "\r\n" : "");
        const std::string back = tag(0, (3000 - i) / 100, (3000 - i) % 100);
        // Each stamp counts down and holds a line and its translation, so 6000 lines must be
        // reversed while each pair keeps its order.
        cases[1].file += back + text(i) + "\n" + back + "translation " + std::to_string(i) + "\n";
        // Times start again every 300 lines; one line in five holds a second tag in its text.
        const int in_song = i % 300;
        // The time restarts every 300 lines under a new title and offset tag; every fifth line has
        // a second tag, which must stay in its text.
        cases[2].file += (in_song == 0 ? "[ti:song]\r\n[offset:0]\r\n" : "") + tag(in_song / 20, in_song % 60, i % 7) +
                         (i % 5 == 0 ? tag(4, in_song % 60, 0) : "") + text(i) + "\r\n";
        // Minutes alternate between the smallest and the largest int, and on half the lines the
        // seconds take the same extreme value, so totals reach about ±1.3×10^14.
        const long long far = i % 2 == 0 ? -2147483648LL : 2147483647LL;
        cases[4].file += tag(far, i % 4 < 2 ? far : i % 60, i % 100) + text(i) + "\n";
    }
    // The seconds climb by seven and wrap past 60, so roughly every ninth line steps back in time.
    for (int i = 0; i < 500; ++i) cases[3].file += tag(0, (i * 7) % 60, i % 3) + text(i) + "\n";

    for (const Case& c : cases) {
        write_file("large.lrc", c.file);
        LRC lrc;
        lrc.read("large.lrc");
        std::vector<linelrc> expected;
        std::size_t start = 0;
        // The reference splits on LF, drops a trailing CR, and keeps the lines Getlinelrc accepts
        // that have text; a stable sort by Time then gives what read must produce.
        for (std::size_t end = c.file.find('\n'); end != std::string::npos; end = c.file.find('\n', start)) {
            std::string line = c.file.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto [parsed, rejected] = Getlinelrc(line);
            if (!rejected && !parsed.word.empty()) expected.push_back(parsed);
            start = end + 1;
        }
        std::stable_sort(expected.begin(), expected.end(), [](const linelrc& x, const linelrc& y) { return x.t < y.t; });
        ASSERT_EQ(lrc.s.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Time& got = lrc.s[i].t;
            const Time& want = expected[i].t;
            // Every Time field is compared, not only the total, because sorting does not go by the
            // total.
            ASSERT_TRUE(got.mi == want.mi && got.s == want.s && got.s2 == want.s2 && got.tot == want.tot &&
                        lrc.s[i].word == expected[i].word)
                << c.name << ", line " << i << ": " << lrc.s[i].word << " / " << expected[i].word;
        }
    }
}

TEST_F(LyricsFile, SkipsAByteOrderMarkAndKeepsTheFirstLine) {
    write_file("bom.lrc", "\xEF\xBB\xBF[00:01.00]first\n[00:02.00]second\n");
    // Only the first two bytes of the mark are present; they sit before the tag like any leading
    // text, so the first line is still parsed.
    write_file("half.lrc", "\xEF\xBB[00:01.00]first\n[00:02.00]second\n");
    for (const char* name : {"bom.lrc", "half.lrc"}) {
        LRC lrc;
        lrc.read(name);
        EXPECT_THAT(words(lrc), ElementsAre("first", "second")) << name;
    }
}

// Both files exist, so pos is set even though no timed line comes out.
TEST_F(LyricsFile, EmptyFileGivesItsPathAndNoLines) {
    write_file("empty.lrc", "");
    write_file("tags.lrc", "[ti:x]\n[ar:y]\n");
    for (const char* name : {"empty.lrc", "tags.lrc"}) {
        LRC lrc;
        lrc.read(name);
        EXPECT_EQ(lrc.pos, name);
        EXPECT_TRUE(lrc.s.empty());
    }
}

// A missing file clears pos, the lines and now, unlike an existing file, which leaves now alone.
TEST_F(LyricsFile, MissingFileEmptiesEverything) {
    write_file("song.lrc", "[00:01.00]one\n");
    LRC lrc;
    lrc.read("song.lrc");
    lrc.now = 1;
    lrc.read("missing.lrc");
    EXPECT_EQ(lrc.pos, "");
    EXPECT_TRUE(lrc.s.empty());
    EXPECT_EQ(lrc.now, 0);
}

// Changing the copy's line must leave the original as it was, so each LRC owns its own lines.
TEST_F(LyricsFile, CopiesDeeply) {
    write_file("song.lrc", "[00:01.00]one\n");
    LRC a;
    a.read("song.lrc");
    LRC b = a;
    b.s[0].word = "changed";
    EXPECT_EQ(a.s[0].word, "one");
}

class PlaylistFile : public FakeTest {};

// Each entry as a pair of lyrics path and media path; the lyrics path is empty where that file
// gave nothing.
std::vector<std::pair<std::string, std::string>> entries() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const MP3_with_LRC& e : T.vec) out.emplace_back(e.l.pos, e.m.pos);
    return out;
}

// Lines pair as lyrics then media; the fifth line has no partner and makes no entry, and a path
// with a space stays whole.
TEST_F(PlaylistFile, PairsLinesAndIgnoresAnOddLastLine) {
    write_file("a.lrc", "[00:01.00]a line\n");
    write_file("list3.txt", "a.lrc\na.wav\nmissing.lrc\nb wav.mp3\nlonely.lrc");
    T.read("list3");
    ASSERT_EQ(T.vec.size(), 2u);
    EXPECT_EQ(T.vec[0].l.pos, "a.lrc");
    EXPECT_EQ(T.vec[0].l.s.size(), 1u);
    EXPECT_EQ(T.vec[0].m.pos, "a.wav");
    EXPECT_EQ(T.vec[1].l.pos, "");  // listed even without lyrics
    EXPECT_EQ(T.vec[1].m.pos, "b wav.mp3");
}

// The blank line takes the lyrics slot of the second pair, so 'b.lrc' becomes its media path, and
// 'b.wav' is left without a partner.
TEST_F(PlaylistFile, EmptyLineShiftsThePairing) {
    write_file("list3.txt", "a.lrc\na.wav\n\nb.lrc\nb.wav\n");
    T.read("list3");
    ASSERT_EQ(T.vec.size(), 2u);
    EXPECT_EQ(T.vec[1].m.pos, "b.lrc");
}

// Only the mark at the very start is skipped; the second mark stays in the path, so that lyrics
// file is not found.
TEST_F(PlaylistFile, SkipsAByteOrderMarkAtTheStartOnly) {
    write_file("a.lrc", "[00:01.00]a line\n");
    write_file("list3.txt", "\xEF\xBB\xBF" "a.lrc\r\na.wav\r\n" "\xEF\xBB\xBF" "a.lrc\r\nb.wav\r\n");
    T.read("list3");
    ASSERT_EQ(T.vec.size(), 2u);
    EXPECT_EQ(T.vec[0].l.pos, "a.lrc");
    EXPECT_THAT(words(T.vec[0].l), ElementsAre("a line"));
    EXPECT_EQ(T.vec[0].m.pos, "a.wav");
    EXPECT_EQ(T.vec[1].l.pos, "");  // a mark further on is part of the path
}

// The first media command must name the file without the mark in front of it, and the lyrics must
// reach the console.
TEST_F(PlaylistFile, WithAByteOrderMarkPlaysItsFirstEntryWithItsLyrics) {
    write_file("a.lrc", "[00:00.10]hello\n");
    write_file("list3.txt", "\xEF\xBB\xBF" "a.lrc\r\na.wav\r\n");
    fake::media.file("a.wav", 1000);
    fake::clock.end_at(500);
    fake::run_until_end([] {
        T.read("list3");
        T.Play();
    });
    ASSERT_FALSE(fake::media.commands().empty());
    EXPECT_EQ(fake::media.commands()[0], "open \"a.wav\" type mpegvideo alias music1");
    EXPECT_THAT(fake::console.picture(), ::testing::HasSubstr("hello"));
}

// A missing list empties vec but leaves T.pos unchanged.
TEST_F(PlaylistFile, MissingFileGivesEmptyListAndKeepsPos) {
    write_file("list3.txt", "a.lrc\na.wav\n");
    T.read("list3");
    T.pos = 4;
    std::remove("list3.txt");
    T.read("list3");
    EXPECT_TRUE(T.vec.empty());
    EXPECT_EQ(T.pos, 4);
}

// Notepad's "Unicode": UTF-16 with its mark, in either byte order, names the same files.
TEST_F(PlaylistFile, ReadsUtf16WithAByteOrderMark) {
    // No lyrics files exist here, so every lyrics path is empty; the Ctrl+Z unit after b.wav ends
    // the list before c, and the non-ASCII name comes out as UTF-8.
    const std::u16string text = u"\x6708.lrc\r\n\x6708.wav\r\nb\r.lrc\r\nb.wav\x1A\r\nc.lrc\r\nc.wav\r\n";
    for (const bool big_endian : {false, true}) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += big_endian ? std::string{high, low} : std::string{low, high};
        }
        write_file("list3.txt", bytes);
        T.read("list3");
        EXPECT_EQ(entries(), (std::vector<std::pair<std::string, std::string>>{{"", "\xE6\x9C\x88.wav"}, {"", "b.wav"}}))
            << big_endian;
    }
}

// The Ctrl+Z byte cuts b.wav to b.w and ends the list, so the third pair never appears.
TEST_F(PlaylistFile, CtrlZEndsThePlaylist) {
    write_file("list3.txt", "a.lrc\na.wav\nb.lrc\nb.w\x1A" "av\nc.lrc\nc.wav\n");
    T.read("list3");
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, std::string>>{{"", "a.wav"}, {"", "b.w"}}));
}

}  // namespace
