#include <gmock/gmock.h>

#include "fake_test.h"
#include "media/media_commands.h"
#include "state/shared_state.h"

namespace {

using ::testing::ElementsAre;

class MediaCommands : public FakeTest {};

TEST_F(MediaCommands, PositionIsZeroAtStartAndFollowsPlayback) {
    fake::media.file("song one.wav", 5000);
    ASSERT_TRUE(MP3("song one.wav").play());
    EXPECT_EQ(getCurrentPlayTime(), 0);
    fake::clock.sleep(1200);
    EXPECT_EQ(getCurrentPlayTime(), 1200);
    EXPECT_EQ(get_length(MP3("song one.wav")), 5000);
    pauseMP3();
    fake::clock.sleep(1000);
    EXPECT_EQ(getCurrentPlayTime(), 1200);
    EXPECT_THAT(fake::media.commands(),
                ElementsAre("open \"song one.wav\" type mpegvideo alias music1", "play music1",
                            "status music1 position", "status music1 position", "status \"music1\" length",
                            "pause music1", "status music1 position"));
}

TEST_F(MediaCommands, RefusedOpenLeavesAnAliasThatFailsQuietly) {
    EXPECT_FALSE(MP3("gone.wav").play());
    EXPECT_EQ(now_music_name, "music1");
    EXPECT_EQ(getCurrentPlayTime(), never);
    pauseMP3();
    stopMP3();
    for (const auto& entry : fake::media.log()) {
        EXPECT_NE(entry.result, 0u) << entry.command;
    }
    fake::media.file("b.wav", 100);
    EXPECT_TRUE(MP3("b.wav").play());
    EXPECT_EQ(now_music_name, "music2");
}

TEST_F(MediaCommands, StopClosesTheCurrentDevice) {
    fake::media.file("a.wav", 100);
    ASSERT_TRUE(MP3("a.wav").play());
    stopMP3();
    EXPECT_EQ(fake::media.open_devices(), 0);
    EXPECT_EQ(fake::media.commands().back(), "close music1");
}

}  // namespace
