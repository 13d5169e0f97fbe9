#include <gmock/gmock.h>

#include <map>

#include "display/lyric_display.h"
#include "fake_test.h"
#include "media/media_commands.h"
#include "state/shared_state.h"
#include "state/thread_owned_state.h"

namespace {

using ::testing::ElementsAre;

class LyricDisplay : public FakeTest {
protected:
    // Starts `length` ms of audio with lines at `stamps` (texts "l0", "l1", ...), in this order.
    void start_song(long long length, const std::vector<long long>& stamps) {
        fake::media.file("a.wav", length);
        ASSERT_TRUE(MP3("a.wav").play());
        now_lrc = LRC{};
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            Time t;
            t.tot = stamps[i];
            linelrc line(t);
            line.word = "l" + std::to_string(i);
            now_lrc.s.push_back(line);
        }
        length_of_music = length;
    }

    // Runs Display until it returns (or the deadline) and gives the time each line was shown.
    std::vector<std::uint64_t> run_display(std::uint64_t deadline) {
        std::vector<std::uint64_t> shown;
        int seen = 0;
        for (std::uint64_t t = 0; t <= deadline; ++t) {
            fake::clock.at(t, [&shown, &seen] {
                while (seen < now_lrc.now) {
                    shown.push_back(fake::clock.now());
                    ++seen;
                }
            });
        }
        fake::clock.end_at(deadline);
        returned_ = fake::run_until_end([] { return Display(); });
        returned_at_ = fake::clock.now();
        return shown;
    }

    bool returned_ = false;
    std::uint64_t returned_at_ = 0;
};

// An event at time t sees what the passes before t showed, so a line shown at 4 is seen at 5.
TEST_F(LyricDisplay, ShowsALineOnlyOncePlaybackIsStrictlyPastItsStamp) {
    start_song(10000, {0, 500, 554});
    auto shown = run_display(1000);
    EXPECT_THAT(shown, ElementsAre(5, 505, 605));
}

TEST_F(LyricDisplay, DrainsABacklogOneLinePerPass) {
    start_song(10000, {0, 0, 0, 10});
    auto shown = run_display(1000);
    EXPECT_THAT(shown, ElementsAre(5, 55, 105, 155));
    EXPECT_EQ(fake::console.picture(), "   l1\n   l2\n   l3\n");
}

TEST_F(LyricDisplay, FollowsTheOrderOfTheLinesNotTheirStamps) {
    start_song(10000, {300, 100, -50});
    auto shown = run_display(1000);
    EXPECT_THAT(shown, ElementsAre(305, 355, 405));
}

TEST_F(LyricDisplay, LineBeyondTheLengthEndsTheLoopUnshown) {
    start_song(1000, {100, 1500, 200});
    auto shown = run_display(5000);
    EXPECT_TRUE(returned_);
    EXPECT_EQ(returned_at_, 154u);  // the pass after the last line it may show
    EXPECT_THAT(shown, ElementsAre(105));
    EXPECT_EQ(fake::console.picture(), "\n   l0\n\n");
}

TEST_F(LyricDisplay, ReturnsOnThePassAfterTheLastLine) {
    start_song(10000, {10});
    run_display(5000);
    EXPECT_TRUE(returned_);
    EXPECT_EQ(returned_at_, 104u);
}

TEST_F(LyricDisplay, SongWithoutLinesReturnsAfterFourMsWithoutACommand) {
    start_song(10000, {});
    const std::size_t before = fake::media.commands().size();
    run_display(5000);
    EXPECT_TRUE(returned_);
    EXPECT_EQ(returned_at_, 4u);
    EXPECT_EQ(fake::media.commands().size(), before);
}

TEST_F(LyricDisplay, StopFlagIsTheFirstExit) {
    start_song(10000, {});
    display_stop_tag = true;
    Rebuild = true;
    const std::size_t before = fake::media.commands().size();
    run_display(5000);
    EXPECT_EQ(returned_at_, 4u);
    EXPECT_EQ(fake::media.commands().size(), before);
}

TEST_F(LyricDisplay, EndsWhenTheSongEndsBeforeItsLines) {
    start_song(300, {100, 300});
    auto shown = run_display(5000);
    EXPECT_TRUE(returned_);
    EXPECT_THAT(shown, ElementsAre(105));  // the line at the length itself is never reached
    EXPECT_EQ(returned_at_, 304u);
}

TEST_F(LyricDisplay, SwitchedAwaySongEndsAtTheNextCheck) {
    start_song(10000, {5000});
    fake::clock.at(120, [] { Rebuild = true; });
    run_display(5000);
    EXPECT_EQ(returned_at_, 154u);
}

TEST_F(LyricDisplay, IsFinishedTable) {
    struct Case {
        long long length;
        std::uint64_t played;
        bool rebuild;
        bool closed;
        bool finished;
    };
    const Case cases[] = {
        {1000, 0, false, false, false}, {1000, 998, false, false, false}, {1000, 999, false, false, true},
        {0, 0, false, false, true},     {1000, 0, true, false, true},      {1000, 0, false, true, true},
    };
    for (const Case& c : cases) {
        fake::reset_all();
        reset_player_state();
        fake::media.file("a.wav", 5000);
        ASSERT_TRUE(MP3("a.wav").play());
        fake::clock.sleep(static_cast<DWORD>(c.played));
        length_of_music = c.length;
        Rebuild = c.rebuild;
        if (c.closed) stopMP3();
        EXPECT_EQ(is_finished(), c.finished) << "length " << c.length << " played " << c.played;
    }
}

}  // namespace
