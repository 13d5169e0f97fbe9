// The audio sink part of a song start on Linux: making and opening the sink a pipeline plays
// into. GStreamer's headers stay apart from the seam header (TRUE and FALSE clash).
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include "media/audio_output.h"
#include "media/gst_runtime.h"

namespace {

void BM_AudioSinkForOneSong(benchmark::State& state) {
    if (!start_gstreamer()) {
        state.SkipWithError("GStreamer did not start");
        return;
    }
    for (auto _ : state) {
        GstElement* sink = make_audio_output();
        if (sink == nullptr) {
            state.SkipWithError("no audio sink at all");
            break;
        }
        state.PauseTiming();
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioSinkForOneSong)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
