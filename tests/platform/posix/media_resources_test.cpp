// Opening and closing songs all evening must not pile up threads or memory.
#include "media_test_support.h"

namespace {

class MediaResources : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        write_bytes(path("short.wav"), wav_bytes(300));
        write_bytes(path("notes.mp3"), "These are notes, not music.\n");
    }

    // One song's worth of commands, and one refused open, with the results they must give.
    void cycle() {
        ASSERT_EQ(open("short.wav", "music1"), 0u);
        ASSERT_EQ(send("play music1"), 0u);
        ASSERT_TRUE(status_of("music1", "position").has_value());
        ASSERT_EQ(send("close music1"), 0u);
        ASSERT_NE(open("notes.mp3", "music2"), 0u);
    }
};

TEST_F(MediaResources, TwoHundredOpenCloseCyclesGrowNeitherThreadsNorMemory) {
    // The first cycles load plugins and fill GLib's pools of idle threads.
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle());
    }
    const int threads_before = thread_count();
    const long rss_before = rss_kib();
    for (int i = 0; i < 200; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
    }
    // Idle pooled threads come and go on their own timers; a leak grows with every cycle.
    EXPECT_LE(thread_count(), threads_before + 2);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory in quarantine, so RSS says nothing; its leak
    // checker covers this build instead.
    (void)rss_before;
#else
    // A pipeline left open per cycle would cost far more than this slack.
    EXPECT_LE(rss_kib() - rss_before, 2048) << "RSS " << rss_before << " KiB before";
#endif
}

TEST_F(MediaResources, TwoThousandSongsKeepMemoryFlat) {
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle());
    }
    const long rss_before = rss_kib();
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
    }
#ifdef __SANITIZE_ADDRESS__
    (void)rss_before;
#else
    // Flat means under half a KiB a song: a player that never ends adds up what each keeps.
    EXPECT_LE(rss_kib() - rss_before, 1000) << "RSS " << rss_before << " KiB before";
#endif
}

}  // namespace
