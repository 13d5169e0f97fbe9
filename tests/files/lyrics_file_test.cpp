#include <gmock/gmock.h>

#include "fake_test.h"
#include "files/lyrics.h"
#include "state/shared_state.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> words(const LRC& lrc) {
    std::vector<std::string> out;
    for (const linelrc& line : lrc.s) out.push_back(line.word);
    return out;
}

class LyricsFile : public FakeTest {};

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
    lrc.now = 7;
    lrc.read("song.lrc");
    EXPECT_EQ(lrc.pos, "song.lrc");
    EXPECT_THAT(words(lrc), ElementsAre(" first", "second", "third"));
    EXPECT_EQ(lrc.now, 7);  // reading leaves the cursor to its owner
}

TEST_F(LyricsFile, ReadsCrLfLikeLfAndKeepsALoneCr) {
    write_file("lf.lrc", "[00:01.00]one\n[00:02.00]t\rwo\n[00:03.00]three");
    write_file("crlf.lrc", "[00:01.00]one\r\n[00:02.00]t\rwo\r\n[00:03.00]three");
    LRC lf;
    LRC crlf;
    lf.read("lf.lrc");
    crlf.read("crlf.lrc");
    EXPECT_THAT(words(lf), ElementsAre("one", "t\rwo", "three"));  // last line without a line feed counts
    EXPECT_EQ(words(crlf), words(lf));
}

TEST_F(LyricsFile, StopsAtCtrlZ) {
    write_file("z.lrc", "[00:01.00]one\n[00:02.00]tw\x1Ao\n[00:03.00]three\n");
    LRC lrc;
    lrc.read("z.lrc");
    EXPECT_THAT(words(lrc), ElementsAre("one", "tw"));
}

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

TEST_F(LyricsFile, SkipsAByteOrderMarkAndKeepsTheFirstLine) {
    write_file("bom.lrc", "\xEF\xBB\xBF[00:01.00]first\n[00:02.00]second\n");
    write_file("half.lrc", "\xEF\xBB[00:01.00]first\n[00:02.00]second\n");
    for (const char* name : {"bom.lrc", "half.lrc"}) {
        LRC lrc;
        lrc.read(name);
        EXPECT_THAT(words(lrc), ElementsAre("first", "second")) << name;
    }
}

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

TEST_F(LyricsFile, CopiesDeeply) {
    write_file("song.lrc", "[00:01.00]one\n");
    LRC a;
    a.read("song.lrc");
    LRC b = a;
    b.s[0].word = "changed";
    EXPECT_EQ(a.s[0].word, "one");
}

class PlaylistFile : public FakeTest {};

std::vector<std::pair<std::string, std::string>> entries() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const MP3_with_LRC& e : T.vec) out.emplace_back(e.l.pos, e.m.pos);
    return out;
}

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

TEST_F(PlaylistFile, EmptyLineShiftsThePairing) {
    write_file("list3.txt", "a.lrc\na.wav\n\nb.lrc\nb.wav\n");
    T.read("list3");
    ASSERT_EQ(T.vec.size(), 2u);
    EXPECT_EQ(T.vec[1].m.pos, "b.lrc");
}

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

TEST_F(PlaylistFile, MissingFileGivesEmptyListAndKeepsPos) {
    write_file("list3.txt", "a.lrc\na.wav\n");
    T.read("list3");
    T.pos = 4;
    std::remove("list3.txt");
    T.read("list3");
    EXPECT_TRUE(T.vec.empty());
    EXPECT_EQ(T.pos, 4);
}

TEST_F(PlaylistFile, CtrlZEndsThePlaylist) {
    write_file("list3.txt", "a.lrc\na.wav\nb.lrc\nb.w\x1A" "av\nc.lrc\nc.wav\n");
    T.read("list3");
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, std::string>>{{"", "a.wav"}, {"", "b.w"}}));
}

}  // namespace
