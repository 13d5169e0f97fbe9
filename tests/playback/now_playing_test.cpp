#include <gmock/gmock.h>

#include <string>

#include "fake_test.h"
#include "files/lrc_text.h"
#include "state/shared_state.h"

namespace {

// What the desktop is told of each song, and the lyrics it gets when it asks for them.
class DesktopNews : public FakeTest {
protected:
    void play_until(std::uint64_t end) {
        fake::clock.end_at(end);
        fake::run_until_end([] {
            T.read("list3");
            T.Play();
        });
    }
};

// Two songs of 1000 ms, the first without a lyrics file: the news of each names its file and
// hands over a way to its lyrics, which are made only when asked, from the song's own lines,
// also once a later song plays.
TEST_F(DesktopNews, EachSongsLyricsComeFromItsOwnLinesWhenAsked) {
    write_file("b.lrc", "[00:01.50]third\n[00:00.20]first\n[01:02.345]last\n[00:00.90]second\n");
    write_playlist({{"none.lrc", "a.wav"}, {"b.lrc", "b.wav"}});
    fake::media.file("a.wav", 1000).file("b.wav", 1000);
    // The list starts with its sixth entry: b, then a.
    play_until(1500);

    const std::vector<NowPlaying> news = fake::desktop.published();
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].media_path, "b.wav");
    EXPECT_EQ(news[0].alias, "music1");
    EXPECT_EQ(news[0].length_ms, 1000);
    EXPECT_EQ(news[1].media_path, "a.wav");
    EXPECT_NE(news[0].song, news[1].song);
    ASSERT_NE(news[0].details, nullptr);
    ASSERT_NE(news[1].details, nullptr);
    EXPECT_EQ(fake::Desktop::lyrics_of(news[0], 1 << 20),
              "[00:00.20]first\n[00:00.90]second\n[00:01.50]third\n[01:02.34]last\n");
    EXPECT_EQ(fake::Desktop::lyrics_of(news[1], 1 << 20), "");
}

struct Bound {
    std::size_t max_bytes;
    std::string text;
};

// Each line is 16 bytes ("[00:00.20]first\n"); the text holds whole lines only.
TEST(LrcText, StopsBeforeTheFirstLineThatWouldPassTheBound) {
    std::vector<linelrc> lines;
    for (const auto& [ms, word] : {std::pair{200, "first"}, std::pair{900, "secnd"}, std::pair{-5, "early"}}) {
        Time t;
        t.tot = ms;
        lines.emplace_back(t).word = word;
    }
    const Bound bounds[] = {
        {0, ""},
        {15, ""},
        {16, "[00:00.20]first\n"},
        {31, "[00:00.20]first\n"},
        {32, "[00:00.20]first\n[00:00.90]secnd\n"},
        {1000, "[00:00.20]first\n[00:00.90]secnd\n[00:00.00]early\n"},
    };
    for (const Bound& b : bounds) EXPECT_EQ(lrc_text(lines, b.max_bytes), b.text) << b.max_bytes;
}

}  // namespace
