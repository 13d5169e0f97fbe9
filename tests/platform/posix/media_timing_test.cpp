// The position follows real time: it advances while playing, holds while paused, reaches the
// length at the end, and keeps pace even on a sound device that swallows audio unpaced.
#include <cstdlib>
#include <fstream>

#include "media_gst_helpers.h"
#include "media_test_support.h"

namespace {

// Scheduling on a loaded two-core machine may delay a reading by this much.
constexpr long long slack_ms = 150;

class MediaTiming : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        write_bytes(path("one.wav"), wav_bytes(1000));
        write_bytes(path("two.wav"), wav_bytes(2000));
    }

    // Plays `alias` to its end; the wall-clock milliseconds from play until the position
    // first equalled the length, or -1 when that did not happen within `timeout_ms`.
    long long play_to_end(const std::string& alias, long long timeout_ms) {
        const std::optional<long long> length = status_of(alias, "length");
        if (!length || send("play " + alias) != 0) {
            return -1;
        }
        const long long start = now_ms();
        if (!wait_until([&] { return status_of(alias, "position") == length; }, timeout_ms)) {
            return -1;
        }
        return now_ms() - start;
    }

    // Checks that the position of the playing `alias` moves by the wall-clock time.
    void expect_advance_in_real_time(const std::string& alias, long long span_ms) {
        ASSERT_TRUE(wait_for_position(alias, 0, 3000)) << "playback never started";
        const long long wall_before = now_ms();
        const long long before = status_of(alias, "position").value_or(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(span_ms));
        const long long after = status_of(alias, "position").value_or(-1);
        const long long wall = now_ms() - wall_before;
        EXPECT_NEAR(after - before, wall, slack_ms) << "position " << before << " -> " << after;
    }
};

TEST_F(MediaTiming, PositionAdvancesInRealTimeWhilePlaying) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(send("play music1"), 0u);
    expect_advance_in_real_time("music1", 600);
}

TEST_F(MediaTiming, PositionHoldsWhilePausedAndResumesAfterPlay) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(send("play music1"), 0u);
    ASSERT_TRUE(wait_for_position("music1", 200, 3000));
    ASSERT_EQ(send("pause music1"), 0u);
    // Pausing completes in the background; the position is read once it has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long held = status_of("music1", "position").value_or(-1);
    EXPECT_GE(held, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NEAR(status_of("music1", "position").value_or(-1), held, 5);
    ASSERT_EQ(send("play music1"), 0u);
    EXPECT_TRUE(wait_for_position("music1", held + 200, 3000));
}

TEST_F(MediaTiming, EndOfStreamReportsPositionEqualToLength) {
    ASSERT_EQ(open("one.wav", "music1"), 0u);
    ASSERT_EQ(status_of("music1", "length"), 1000);
    const long long took = play_to_end("music1", 5000);
    ASSERT_GE(took, 0) << "position never reached the length";
    EXPECT_GE(took, 1000 - slack_ms);
    // It stays there: the player may ask again before it moves on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(status_of("music1", "position"), 1000);
    EXPECT_EQ(status_of("music1", "length"), 1000);
}

// An ALSA default device of type null takes samples as fast as they come: GStreamer's
// automatic sink then plays a 5 s file in a tenth of a second unless the pipeline runs on
// the system clock. The layer picks its sink at the first song of a process, so this test
// reaches the ALSA device when it runs in a process of its own, as ctest runs it.
class MediaOnNullAlsaDevice : public MediaTiming {
protected:
    void SetUp() override {
        MediaTiming::SetUp();
        const char* old = std::getenv("ALSA_CONFIG_PATH");
        had_old_ = old != nullptr;
        old_ = had_old_ ? old : "";
        std::ofstream(path("asound.conf")) << "pcm.!default { type null }\n";
        setenv("ALSA_CONFIG_PATH", path("asound.conf").c_str(), 1);
    }

    void TearDown() override {
        if (had_old_) {
            setenv("ALSA_CONFIG_PATH", old_.c_str(), 1);
        } else {
            unsetenv("ALSA_CONFIG_PATH");
        }
        MediaTiming::TearDown();
    }

private:
    bool had_old_ = false;
    std::string old_;
};

TEST_F(MediaOnNullAlsaDevice, PositionKeepsRealTime) {
    // No sound card here: the default device opens only because it is the null one.
    ASSERT_TRUE(alsa_default_device_opens()) << "the ALSA null device did not take effect";
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(send("play music1"), 0u);
    expect_advance_in_real_time("music1", 500);
    ASSERT_EQ(send("close music1"), 0u);

    ASSERT_EQ(open("one.wav", "music2"), 0u);
    const long long took = play_to_end("music2", 5000);
    ASSERT_GE(took, 0) << "position never reached the length";
    EXPECT_GE(took, 1000 - slack_ms);
}

}  // namespace
