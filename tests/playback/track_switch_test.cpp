#include <gmock/gmock.h>

#include "fake_test.h"
#include "state/shared_state.h"
#include "playback/track_switch.h"

namespace {

using ::testing::ElementsAre;

struct Move {
    int size;
    int pos;
    int after_add;
    int after_del;
};

TEST(SongListMove, WrapsAtBothEndsAndFromBeyondTheList) {
    const Move cases[] = {{3, 0, 1, 2}, {3, 2, 0, 1}, {3, 5, 0, 1}, {1, 0, 0, 0}, {8, 7, 0, 6}};
    for (const Move& c : cases) {
        Song_List list;
        for (int i = 0; i < c.size; ++i) list.vec.emplace_back("none.lrc", "x.wav");
        list.pos = c.pos;
        list.add(1);
        EXPECT_EQ(list.pos, c.after_add) << c.size << " entries from " << c.pos;
        list.pos = c.pos;
        list.del(1);
        EXPECT_EQ(list.pos, c.after_del) << c.size << " entries from " << c.pos;
    }
    Song_List empty;
    empty.pos = 5;
    empty.add(1);
    empty.del(1);
    EXPECT_EQ(empty.pos, 5);
}

class TrackSwitch : public FakeTest {
protected:
    // A playlist of `n` songs of `length` ms each, named s0.wav, s1.wav, ...
    void songs(int n, long long length) {
        std::vector<std::pair<std::string, std::string>> list;
        for (int i = 0; i < n; ++i) {
            list.emplace_back("none.lrc", "s" + std::to_string(i) + ".wav");
            fake::media.file(list.back().second, length);
        }
        write_playlist(list);
    }

    void play_until(std::uint64_t end) {
        fake::clock.end_at(end);
        fake::run_until_end(
            [] {
                T.read("list3");
                T.Play();
            },
            {turn_nxt_music});
    }

    // (time, text) of every open and close.
    std::vector<std::pair<std::uint64_t, std::string>> opens_and_closes() {
        std::vector<std::pair<std::uint64_t, std::string>> out;
        for (const auto& e : fake::media.log()) {
            if (e.command.rfind("open", 0) == 0 || e.command.rfind("close", 0) == 0) {
                std::string text = e.command;
                if (text.rfind("open", 0) == 0) text = "open " + text.substr(6, text.find('"', 6) - 6);
                out.emplace_back(e.time, text);
            }
        }
        return out;
    }
};

TEST_F(TrackSwitch, CtrlRightClosesTheSongAndStartsTheNextOnce) {
    songs(3, 5000);  // starts with s2
    fake::keys.press_at(1000, {VK_CONTROL, VK_RIGHT}, 100);
    play_until(7000);
    EXPECT_THAT(opens_and_closes(), ElementsAre(std::make_pair(0u, std::string("open s2.wav")),
                                               std::make_pair(1000u, std::string("close music1")),
                                               std::make_pair(1004u, std::string("close music1")),
                                               std::make_pair(1004u, std::string("open s0.wav")),
                                               std::make_pair(6008u, std::string("close music2")),
                                               std::make_pair(6008u, std::string("open s1.wav"))));
    // The new song played its whole length: both flags were clear when it started.
    EXPECT_FALSE(Rebuild);
    EXPECT_FALSE(display_stop_tag);
    EXPECT_EQ(fake::console.err(), "");
}

TEST_F(TrackSwitch, WrapsForwardFromTheLastAndBackFromTheFirst) {
    songs(6, 60000);  // starts with s5, the last
    fake::keys.press_at(1000, {VK_CONTROL, VK_RIGHT}, 50);
    fake::keys.press_at(3000, {VK_CONTROL, VK_LEFT}, 50);
    play_until(5000);
    std::vector<std::string> opens;
    for (const auto& [t, text] : opens_and_closes()) {
        if (text.rfind("open", 0) == 0) opens.push_back(text);
    }
    EXPECT_THAT(opens, ElementsAre("open s5.wav", "open s0.wav", "open s5.wav"));
}

TEST_F(TrackSwitch, OneSongListRestartsTheSameSong) {
    songs(1, 60000);
    fake::keys.press_at(1000, {VK_CONTROL, VK_LEFT}, 50);
    play_until(3000);
    auto log = opens_and_closes();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3].second, "open s0.wav");
    EXPECT_EQ(now_music_name, "music2");
}

TEST_F(TrackSwitch, ArrowWithoutCtrlOrCtrlAloneDoNothing) {
    songs(3, 60000);
    fake::keys.press_at(1000, {VK_RIGHT}, 200);
    fake::keys.press_at(2000, {VK_LEFT}, 200);
    fake::keys.press_at(3000, {VK_CONTROL}, 200);
    play_until(5000);
    EXPECT_EQ(opens_and_closes().size(), 1u);
    EXPECT_EQ(fake::console.out().find("\n\n\n\n\n\n\n\n", 16), std::string::npos);  // no extra clear
}

TEST_F(TrackSwitch, HeldCtrlRightSkipsAboutEvery1010Ms) {
    songs(8, 60000);
    fake::keys.press_at(1000, {VK_CONTROL, VK_RIGHT}, 3500);
    play_until(6000);
    // The watcher's closes: the playlist loop's own come right after its pause.
    std::vector<std::uint64_t> switches;
    auto log = fake::media.log();
    for (std::size_t i = 1; i < log.size(); ++i) {
        if (log[i].command.rfind("close", 0) == 0 && log[i - 1].command.rfind("pause", 0) != 0) {
            switches.push_back(log[i].time);
        }
    }
    EXPECT_THAT(switches, ElementsAre(1000, 2010, 3020, 4030));
}

TEST_F(TrackSwitch, BothHeldActForwardThenBack) {
    songs(3, 60000);  // s2 first
    // Still held when the first action's 1000 ms sleep ends, released before the next poll.
    fake::keys.press_at(1000, {VK_CONTROL, VK_RIGHT, VK_LEFT}, 1005);
    play_until(4000);
    std::vector<std::pair<std::uint64_t, std::string>> opens;
    for (const auto& entry : opens_and_closes()) {
        if (entry.second.rfind("open", 0) == 0) opens.push_back(entry);
    }
    EXPECT_THAT(opens, ElementsAre(std::make_pair(0u, std::string("open s2.wav")),
                                   std::make_pair(1004u, std::string("open s0.wav")),
                                   std::make_pair(2008u, std::string("open s2.wav"))));
}

TEST_F(TrackSwitch, WithAnEmptyListTheFlagsStaySet) {
    write_file("list3.txt", "");
    fake::keys.press_at(1000, {VK_CONTROL, VK_RIGHT}, 50);
    play_until(3000);
    EXPECT_TRUE(Rebuild);
    EXPECT_TRUE(display_stop_tag);
    EXPECT_EQ(T.pos, 5);
    EXPECT_THAT(fake::media.commands(), ElementsAre("close "));
}

}  // namespace
