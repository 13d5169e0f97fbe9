#include <gmock/gmock.h>

#include <string>

#include "fake_test.h"
#include "files/lrc_text.h"
#include "state/shared_state.h"
#include "tag_fixtures.h"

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

// What the desktop shows of a song comes from the song's own file, read only when asked: its
// tags (several artists as a list), or else its name, also for a file that is not there.
TEST_F(DesktopNews, EachSongsTagsAreReadFromItsFileWhenAsked) {
    using namespace tag_fixtures;
    write_file("tagged.flac", flac({{4, vorbis_comment({"TITLE=Moon Harbour", "ARTIST=Nova Lights", "ARTIST=Ada",
                                                           "ALBUM=Night Drive", "TRACKNUMBER=2/9"})}}));
    write_file("Vera Lind - Paper Lanterns.wav", wav(""));
    write_playlist({{"none.lrc", "tagged.flac"}, {"none.lrc", "Vera Lind - Paper Lanterns.wav"}, {"none.lrc", "gone.wav"}});
    fake::media.file("tagged.flac", 1000).file("Vera Lind - Paper Lanterns.wav", 1000).file("gone.wav", 1000);
    play_until(2500);

    const std::vector<NowPlaying> news = fake::desktop.published();
    ASSERT_EQ(news.size(), 3u);
    struct Expected {
        std::string path, title;
        std::vector<std::string> artists;
        std::string album;
        std::uint32_t track;
    };
    const Expected expected[] = {
        {"gone.wav", "gone", {}, "", 0},
        {"tagged.flac", "Moon Harbour", {"Nova Lights", "Ada"}, "Night Drive", 2},
        {"Vera Lind - Paper Lanterns.wav", "Paper Lanterns", {"Vera Lind"}, "", 0},
    };
    for (std::size_t i = 0; i < news.size(); ++i) {
        ASSERT_NE(news[i].details, nullptr);
        EXPECT_EQ(news[i].media_path, expected[i].path);
        const SongTags tags = news[i].details->tags();
        EXPECT_EQ(tags.title, expected[i].title) << expected[i].path;
        EXPECT_EQ(tags.artists, expected[i].artists) << expected[i].path;
        EXPECT_EQ(tags.album, expected[i].album) << expected[i].path;
        EXPECT_EQ(tags.track, expected[i].track) << expected[i].path;
    }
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
