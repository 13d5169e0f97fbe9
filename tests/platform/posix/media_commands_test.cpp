// The command set of the GStreamer media layer: what each command answers, what it refuses,
// and that a refusal leaves nothing behind.
#include <cstring>
#include <filesystem>
#include <thread>

#include "media_gst_helpers.h"
#include "media_test_support.h"

namespace {

class MediaCommands : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        write_bytes(path("two.wav"), wav_bytes(2000));
        write_bytes(path("notes.mp3"), "These are notes, not music.\nSecond line of notes.\n");
        write_bytes(path("empty.mp3"), "");
    }
};

TEST_F(MediaCommands, OpenPlayPauseCloseAnswerAsThePlayerExpects) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 2000);
    EXPECT_EQ(status_of("music1", "position"), 0);
    EXPECT_EQ(send("play music1"), 0u);
    EXPECT_TRUE(wait_for_position("music1", 100, 3000));
    EXPECT_EQ(send("pause music1"), 0u);
    EXPECT_EQ(send("close music1"), 0u);
    EXPECT_EQ(status_of("music1", "position"), std::nullopt);
}

TEST_F(MediaCommands, PlayReturnsWithoutWaitingForPlayback) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    const long long before = now_ms();
    EXPECT_EQ(send("play music1"), 0u);
    EXPECT_LT(now_ms() - before, 500);
    EXPECT_LT(status_of("music1", "position").value_or(-1), 1000);
}

TEST_F(MediaCommands, AliasMayBeBareOrQuotedInEveryStatus) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    for (const char* command : {"status music1 length", "status \"music1\" length"}) {
        EXPECT_EQ(status(command), 2000) << command;
    }
    for (const char* command : {"status music1 position", "status \"music1\" position"}) {
        EXPECT_EQ(status(command), 0) << command;
    }
}

TEST_F(MediaCommands, OpensAPathWithBlanks) {
    std::filesystem::create_directory(path("my music"));
    write_bytes(path("my music/a song.wav"), wav_bytes(500));
    ASSERT_EQ(open("my music/a song.wav", "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 500);
}

// MP3s as they come: with a Xing header that states the length, and without one, where the
// length must be worked out from the frames before any of them has played.
struct Mp3Case {
    const char* name;
    const char* encoder;
};

class Mp3Files : public MediaCommands, public ::testing::WithParamInterface<Mp3Case> {};

TEST_P(Mp3Files, OpenWithTheirLengthAndPlay) {
    write_bytes(path("one.wav"), wav_bytes(1000, 44100));
    if (!encode_audio(path("one.wav"), path("one.mp3"), GetParam().encoder)) {
        GTEST_SKIP() << "cannot encode with: " << GetParam().encoder;
    }
    ASSERT_EQ(open("one.mp3", "music1"), 0u);
    // Encoder delay and padding make an MP3 a few frames longer than its source.
    EXPECT_NEAR(status_of("music1", "length").value_or(-1), 1000, 100);
    EXPECT_EQ(status_of("music1", "position"), 0);
    EXPECT_EQ(send("play music1"), 0u);
    EXPECT_TRUE(wait_for_position("music1", 100, 3000));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Mp3Files,
                         ::testing::Values(Mp3Case{"VbrWithXingHeader", "lamemp3enc ! xingmux"},
                                           Mp3Case{"CbrWithoutHeader", "lamemp3enc target=bitrate cbr=true bitrate=128"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaCommands, EachAliasIsItsOwnDevice) {
    write_bytes(path("half.wav"), wav_bytes(500));
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(open("half.wav", "music2"), 0u);
    EXPECT_EQ(send("play music2"), 0u);
    EXPECT_TRUE(wait_for_position("music2", 100, 3000));
    EXPECT_EQ(status_of("music1", "position"), 0);
    EXPECT_EQ(send("close music2"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 2000);
}

TEST_F(MediaCommands, ReopensAnAliasAfterClose) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(send("close music1"), 0u);
    write_bytes(path("half.wav"), wav_bytes(500));
    ASSERT_EQ(open("half.wav", "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 500);
}

TEST_F(MediaCommands, RefusesAnAliasAlreadyOpenAndKeepsTheFirst) {
    write_bytes(path("half.wav"), wav_bytes(500));
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    EXPECT_NE(open("half.wav", "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 2000);
}

// A refused open must not leave a device under the alias: the same alias opens afterwards.
struct RefusedOpen {
    const char* name;
    const char* file;
};

class RefusedOpens : public MediaCommands, public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(RefusedOpens, AnswerNonZeroAndLeaveTheAliasFree) {
    EXPECT_NE(open(GetParam().file, "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), std::nullopt);
    EXPECT_NE(send("play music1"), 0u);
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    EXPECT_EQ(status_of("music1", "length"), 2000);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedOpens,
                         ::testing::Values(RefusedOpen{"MissingFile", "gone.wav"},
                                           RefusedOpen{"TextRenamedMp3", "notes.mp3"},
                                           RefusedOpen{"Directory", "."},
                                           RefusedOpen{"EmptyFile", "empty.mp3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Commands outside the player's set, malformed ones, and aliases that are not open: each is
// refused, and the open device `music1` is neither changed nor closed by it. PATH stands for
// a file that would open, so an open is refused for its words alone.
struct Refusal {
    const char* name;
    const char* command;
};

class Refusals : public MediaCommands, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, AnswerNonZeroAndChangeNothing) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    std::string command = GetParam().command;
    const std::size_t at = command.find("PATH");
    if (at != std::string::npos) {
        command.replace(at, 4, path("two.wav"));
    }
    char reply[64];
    std::memset(reply, 'x', sizeof reply);
    EXPECT_NE(mciSendStringA(command.c_str(), reply, sizeof reply, nullptr), 0u);
    EXPECT_EQ(reply[0], 'x');
    EXPECT_EQ(status_of("music1", "length"), 2000);
    EXPECT_EQ(status_of("music1", "position"), 0);
    EXPECT_EQ(status_of("music2", "length"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Refusals,
    ::testing::Values(Refusal{"Empty", ""}, Refusal{"Blank", "   "}, Refusal{"UnknownVerb", "rewind music1"},
                      Refusal{"StopIsNotUsed", "stop music1"}, Refusal{"SetIsNotUsed", "set music1 time format ms"},
                      Refusal{"PlayWithoutAlias", "play"}, Refusal{"PlayWithExtraWord", "play music1 now"},
                      Refusal{"SeekToNoNumber", "seek music1 to end"},
                      Refusal{"SeekFromInsteadOfTo", "seek music1 from 0"},
                      Refusal{"StatusWithoutItem", "status music1"}, Refusal{"StatusOfVolume", "status music1 volume"},
                      Refusal{"StatusWithExtraWord", "status music1 length now"},
                      Refusal{"UnterminatedQuote", "status \"music1 length"},
                      Refusal{"OpenWithoutAlias", "open \"PATH\" type mpegvideo"},
                      Refusal{"OpenOtherType", "open \"PATH\" type waveaudio alias music2"},
                      Refusal{"OpenWithoutType", "open \"PATH\" alias music2"},
                      Refusal{"PlayUnknownAlias", "play music2"}, Refusal{"PauseUnknownAlias", "pause music2"},
                      Refusal{"CloseUnknownAlias", "close music2"},
                      Refusal{"LengthOfUnknownAlias", "status music2 length"},
                      Refusal{"PositionOfQuotedUnknownAlias", "status \"music2\" position"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaCommands, RefusesANullCommand) { EXPECT_NE(mciSendStringA(nullptr, nullptr, 0, nullptr), 0u); }

TEST_F(MediaCommands, EveryCommandOnAClosedAliasIsRefused) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    ASSERT_EQ(send("close music1"), 0u);
    for (const char* command :
         {"play music1", "pause music1", "close music1", "status music1 length", "status \"music1\" position"}) {
        char reply[64] = {};
        EXPECT_NE(mciSendStringA(command, reply, sizeof reply, nullptr), 0u) << command;
    }
}

// "2000" needs five bytes with its terminator: four is too few, five is enough.
struct Capacity {
    UINT capacity;
    bool fits;
};

class ReplyCapacity : public MediaCommands, public ::testing::WithParamInterface<Capacity> {};

TEST_P(ReplyCapacity, ReplyIsWrittenOnlyWhenItFits) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    char reply[16];
    std::memset(reply, 'x', sizeof reply);
    const MCIERROR result = mciSendStringA("status music1 length", reply, GetParam().capacity, nullptr);
    if (GetParam().fits) {
        EXPECT_EQ(result, 0u);
        EXPECT_STREQ(reply, "2000");
    } else {
        EXPECT_NE(result, 0u);
    }
    for (std::size_t i = GetParam().capacity; i < sizeof reply; ++i) {
        EXPECT_EQ(reply[i], 'x') << "written past the capacity at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplyCapacity,
                         ::testing::Values(Capacity{0, false}, Capacity{1, false}, Capacity{4, false},
                                           Capacity{5, true}, Capacity{16, true}),
                         [](const auto& info) {
                             return (info.param.fits ? "Fits" : "TooSmall") + std::to_string(info.param.capacity);
                         });

TEST_F(MediaCommands, StatusWithoutAReplyBufferIsRefused) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    EXPECT_NE(mciSendStringA("status music1 length", nullptr, 128, nullptr), 0u);
    EXPECT_NE(mciSendStringA("status music1 position", nullptr, 0, nullptr), 0u);
}

// The player's display thread asks for the position while its main thread opens and closes
// songs; here several threads do that on their own aliases and one shared one.
TEST_F(MediaCommands, CommandsFromSeveralThreadsAtOnce) {
    write_bytes(path("half.wav"), wav_bytes(500));
    ASSERT_EQ(open("two.wav", "shared"), 0u);
    ASSERT_EQ(send("play shared"), 0u);
    constexpr int workers = 4;
    constexpr int rounds = 8;
    std::vector<int> failures(workers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            const std::string alias = "worker" + std::to_string(w);
            const std::string file = path("half.wav");
            for (int r = 0; r < rounds; ++r) {
                failures[w] += send("open \"" + file + "\" type mpegvideo alias " + alias) != 0;
                failures[w] += send("play " + alias) != 0;
                failures[w] += status("status " + alias + " length") != 500;
                failures[w] += !status("status \"shared\" position").has_value();
                failures[w] += send("pause " + alias) != 0;
                failures[w] += send("close " + alias) != 0;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int w = 0; w < workers; ++w) {
        EXPECT_EQ(failures[w], 0) << "worker " << w;
    }
    EXPECT_EQ(status_of("shared", "length"), 2000);
}

// The player's screen is the terminal: GStreamer must not write there even when its debug
// output is switched on (as GST_DEBUG would do) or a plugin logs a GLib warning.
TEST_F(MediaCommands, KeepsGStreamerMessagesOffTheTerminal) {
    ASSERT_EQ(open("two.wav", "music1"), 0u);
    set_gstreamer_debug_output(true);
    StderrCapture capture;
    EXPECT_NE(open("notes.mp3", "music2"), 0u);
    EXPECT_NE(open("gone.mp3", "music3"), 0u);
    EXPECT_EQ(send("play music1"), 0u);
    wait_for_position("music1", 100, 3000);
    EXPECT_EQ(send("close music1"), 0u);
    log_glib_warnings();
    const std::string written = capture.finish();
    set_gstreamer_debug_output(false);
    EXPECT_EQ(written, "");
}

}  // namespace
