// Which sink the songs play into: decided at the first song from what answers, then kept.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "media/audio_output.h"
#include "media/gst_runtime.h"

namespace {

std::string factory_of(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory != nullptr ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
}

// Makes the sinks of three songs and says on standard error what is wrong with any of them.
bool three_songs_get(const std::string& wanted) {
    bool right = true;
    for (int song = 0; song < 3; ++song) {
        GstElement* sink = make_audio_output();
        if (sink == nullptr) {
            std::fprintf(stderr, "song %d: no sink\n", song);
            return false;
        }
        const std::string got = factory_of(sink);
        gboolean sync = FALSE;
        g_object_get(sink, "sync", &sync, nullptr);
        if (got != wanted || !sync) {
            std::fprintf(stderr, "song %d: %s, sync %d\n", song, got.c_str(), sync);
            right = false;
        }
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
    }
    return right;
}

// Each case runs in a fresh process: the choice is made once per process. The ALSA
// configuration decides whether a device answers; no sound server is reachable.
TEST(AudioOutputDeathTest, EverySongGetsTheSinkThatTheFirstSongFound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        const char* alsa_config;
        const char* sink;
    };
    const Case cases[] = {
        // The layer's own null sink, paced by the clock, not the automatic sink's stand-in.
        {"no sound device", "", "fakesink"},
        {"ALSA's null device", "pcm.!default { type null }\n", "alsasink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = testing::TempDir() + "audio_output_asound.conf";
        std::ofstream(config) << c.alsa_config;
        EXPECT_EXIT(
            {
                setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
                setenv("PULSE_SERVER", "unix:/nonexistent/lyricdeck-test", 1);
                setenv("JACK_NO_START_SERVER", "1", 1);
                if (!start_gstreamer()) {
                    std::fprintf(stderr, "GStreamer did not start\n");
                    std::exit(2);
                }
                std::exit(three_songs_get(c.sink) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
