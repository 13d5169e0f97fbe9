#include <gmock/gmock.h>

#include <algorithm>

#include "fake_test.h"
#include "media/media_commands.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The media paths opened, in order.
std::vector<std::string> opened_paths() {
    std::vector<std::string> out;
    for (const std::string& c : fake::media.commands()) {
        if (c.rfind("open \"", 0) == 0) out.push_back(c.substr(6, c.find('"', 6) - 6));
    }
    return out;
}

void play_list_until(std::uint64_t end) {
    fake::clock.end_at(end);
    fake::run_until_end([] {
        T.read("list3");
        T.Play();
    });
}

class PlaylistLoop : public FakeTest {};

TEST_F(PlaylistLoop, SongThatPlaysToItsEndSendsTheseCommands) {
    write_file("a.lrc", "[00:00.10]hello\n");
    write_playlist({{"a.lrc", "a.wav"}});
    fake::media.file("a.wav", 300);
    play_list_until(400);

    auto log = fake::media.log();
    std::vector<std::string> texts = fake::media.commands();
    auto pause = std::find(texts.begin(), texts.end(), "pause music1");
    ASSERT_NE(pause, texts.end());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                ElementsAre("open \"a.wav\" type mpegvideo alias music1", "play music1", "status \"music1\" length"));
    for (auto it = texts.begin() + 3; it != pause; ++it) {
        EXPECT_THAT(*it, ::testing::AnyOf("status \"music1\" position", "status music1 position"));
    }
    EXPECT_GE(log[static_cast<std::size_t>(pause - texts.begin())].time, 299u);  // at the end, not before
    ASSERT_GE(texts.end() - pause, 3);
    EXPECT_EQ(*(pause + 1), "close music1");
    EXPECT_EQ(*(pause + 2), "open \"a.wav\" type mpegvideo alias music2");
    EXPECT_EQ(fake::media.open_devices(), 1);  // only the song now playing
    EXPECT_EQ(fake::console.err(), "");
}

TEST_F(PlaylistLoop, StartsWithTheSixthEntryAndWraps) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < 8; ++i) {
        std::string media = "song" + std::to_string(i) + ".wav";
        list.emplace_back("none.lrc", media);
        fake::media.file(media, 100);
    }
    write_playlist(list);
    play_list_until(1200);
    auto paths = opened_paths();
    ASSERT_GE(paths.size(), 9u);
    EXPECT_THAT(std::vector<std::string>(paths.begin(), paths.begin() + 9),
                ElementsAre("song5.wav", "song6.wav", "song7.wav", "song0.wav", "song1.wav", "song2.wav", "song3.wav",
                            "song4.wav", "song5.wav"));
}

TEST_F(PlaylistLoop, ShortListStartsAtSixthEntryModuloItsSize) {
    struct Case {
        int size;
        const char* first;
    };
    for (Case c : {Case{1, "song0.wav"}, Case{3, "song2.wav"}, Case{5, "song0.wav"}, Case{6, "song5.wav"}}) {
        fake::reset_all();
        reset_player_state();
        std::vector<std::pair<std::string, std::string>> list;
        for (int i = 0; i < c.size; ++i) {
            list.emplace_back("none.lrc", "song" + std::to_string(i) + ".wav");
            fake::media.file(list.back().second, 100);
        }
        write_playlist(list);
        play_list_until(50);
        ASSERT_FALSE(opened_paths().empty());
        EXPECT_EQ(opened_paths().front(), c.first) << c.size << " entries";
    }
}

TEST_F(PlaylistLoop, RefusedOpenIsReportedAndTheNextEntryTakesTheNextAlias) {
    write_playlist({{"a.lrc", "a.wav"}, {"b.lrc", "b.wav"}, {"c.lrc", "gone.wav"}});
    fake::media.file("a.wav", 100).file("b.wav", 100);
    play_list_until(1060);
    EXPECT_THAT(fake::media.commands(),
                ::testing::IsSupersetOf({"open \"gone.wav\" type mpegvideo alias music1",
                                         "open \"a.wav\" type mpegvideo alias music2"}));
    for (const std::string& c : fake::media.commands()) {
        EXPECT_EQ(c.find("music1\" length"), std::string::npos);  // no length query for the failed one
    }
    EXPECT_EQ(fake::console.err(), "无法打开文件！\n");
}

TEST_F(PlaylistLoop, RefusedSongsHoldTheLoopOneSecondAndTheirMessageStaysUntilThen) {
    // Refused open (missing file) and refused play both hold; nothing is sent in between.
    write_playlist({{"a.lrc", "gone1.wav"}, {"b.lrc", "noplay.wav"}, {"c.lrc", "gone3.wav"}});
    fake::media.file("noplay.wav", 100).refuse_play("noplay.wav");
    // Nothing is drawn over the message while the loop holds.
    std::string out_at_10, out_at_990, err_at_990;
    fake::clock.at(10, [&] { out_at_10 = fake::console.out(); });
    fake::clock.at(990, [&] { out_at_990 = fake::console.out(); err_at_990 = fake::console.err(); });
    play_list_until(3500);

    std::vector<std::uint64_t> open_times;
    for (const auto& e : fake::media.log()) {
        if (e.command.rfind("open ", 0) == 0) open_times.push_back(e.time);
    }
    ASSERT_GE(open_times.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_GE(open_times[i] - open_times[i - 1], 1000u) << "open " << i;
        EXPECT_LT(open_times[i] - open_times[i - 1], 1100u) << "open " << i;
    }
    EXPECT_THAT(opened_paths(), ::testing::IsSupersetOf({"gone1.wav", "noplay.wav", "gone3.wav"}));
    EXPECT_EQ(err_at_990, "无法打开文件！\n");
    EXPECT_EQ(out_at_990, out_at_10);
}

TEST_F(PlaylistLoop, SongThatPlaysNothingHoldsTheLoopOneSecondLikeARefusedOne) {
    struct Case {
        const char* lyrics;
        int length_ms;
    };
    // Without lyrics the loop looks at the song first; with a line at 0 the display does.
    for (Case c : {Case{"", 0}, Case{"[00:00.00]x\n", 0}, Case{"", 1}}) {
        fake::reset_all();
        reset_player_state();
        write_file("z.lrc", c.lyrics);
        write_playlist({{"z.lrc", "z.wav"}});
        fake::media.file("z.wav", c.length_ms);
        play_list_until(3500);
        std::vector<std::uint64_t> open_times;
        for (const auto& e : fake::media.log()) {
            if (e.command.rfind("open ", 0) == 0) open_times.push_back(e.time);
        }
        ASSERT_EQ(open_times.size(), 4u) << c.lyrics << c.length_ms;
        for (std::size_t i = 1; i < open_times.size(); ++i) {
            EXPECT_EQ(open_times[i] - open_times[i - 1], 1000u) << c.lyrics << c.length_ms << " open " << i;
        }
        EXPECT_EQ(fake::media.open_devices(), 0);  // the hold keeps nothing open
    }
}

TEST_F(PlaylistLoop, RefusedPlayClosesTheDeviceAtOnce) {
    write_playlist({{"a.lrc", "a.wav"}});
    fake::media.file("a.wav", 100).refuse_play("a.wav");
    play_list_until(30);
    auto texts = fake::media.commands();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                ElementsAre("open \"a.wav\" type mpegvideo alias music1", "play music1", "close music1"));
    EXPECT_EQ(fake::console.err().substr(0, std::string("无法播放文件！\n").size()), "无法播放文件！\n");
    EXPECT_LE(fake::media.open_devices(), 0);
}

TEST_F(PlaylistLoop, PathWithDoubleQuoteIsRefusedWithoutSendingIt) {
    write_playlist({{"b.lrc", "b.wav"}, {"a.lrc", "x\" alias evil"}});  // starts with the second
    fake::media.file("b.wav", 100);
    play_list_until(1030);
    for (const std::string& c : fake::media.commands()) {
        EXPECT_EQ(c.find("evil"), std::string::npos) << c;
    }
    EXPECT_EQ(opened_paths(), std::vector<std::string>{"b.wav"});
    EXPECT_THAT(fake::media.commands(), ::testing::Contains("open \"b.wav\" type mpegvideo alias music2"));
    EXPECT_EQ(fake::console.err(), "无法打开文件！\n");
}

TEST_F(PlaylistLoop, RefusedLengthIsReportedHeldTenSecondsAndCountsAsOver) {
    write_playlist({{"b.lrc", "b.wav"}, {"a.lrc", "a b.wav"}});  // starts with the second
    fake::media.file("a b.wav", 60000).refuse_length("a b.wav").file("b.wav", 60000);
    play_list_until(10200);
    EXPECT_NE(fake::console.out().find("What fuck!\na b.wav"), std::string::npos);
    auto log = fake::media.log();
    auto next = std::find_if(log.begin(), log.end(), [](const auto& e) { return e.command.rfind("open \"b.wav\"", 0) == 0; });
    ASSERT_NE(next, log.end());
    EXPECT_GE(next->time, 10000u);
    EXPECT_LT(next->time, 10100u);
    EXPECT_EQ(length_of_music, 60000);  // the next song's length
}

TEST_F(PlaylistLoop, EmptyPlaylistSendsNothingAndReturns) {
    write_file("list3.txt", "only one line\n");
    fake::clock.end_at(1000);
    bool returned = fake::run_until_end([] {
        T.read("list3");
        T.Play();
    });
    EXPECT_TRUE(returned);
    EXPECT_TRUE(fake::media.commands().empty());
    EXPECT_EQ(T.pos, 5);
}

TEST_F(PlaylistLoop, LengthStaysZeroUntilASongStarts) {
    write_playlist({{"b.lrc", "b.wav"}, {"a.lrc", "gone.wav"}});  // starts with the second
    fake::media.file("b.wav", 700);
    fake::clock.at(2, [] { EXPECT_EQ(length_of_music, 0); });
    play_list_until(1020);
    EXPECT_EQ(length_of_music, 700);
}

}  // namespace
