// How long a song takes to start on Linux: open (preroll), play, until the position moves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/seam.h"

namespace {

// Reads the position MCI reports for `alias`; a failed status call gives -1.
long long position(const std::string& alias) {
    char reply[128] = {};
    if (mciSendStringA(("status " + alias + " position").c_str(), reply, sizeof reply, nullptr) != 0) return -1;
    return std::atoll(reply);
}

// The media part of the platform is started once, before any MCI command.
void BM_OpenPlayUntilSound(benchmark::State& state) {
    const char* demo = LYRICDECK_DEMO_DIR "/moonfall.wav";
    PlatformParts parts;
    parts.media = true;
    start_platform(parts);
    int n = 0;
    for (auto _ : state) {
        // Each iteration opens under a fresh alias: bench1, bench2, and so on.
        const std::string alias = "bench" + std::to_string(++n);
        if (mciSendStringA(("open \"" + std::string(demo) + "\" type mpegvideo alias " + alias).c_str(), nullptr, 0,
                           nullptr) != 0 ||
            mciSendStringA(("play " + alias).c_str(), nullptr, 0, nullptr) != 0) {
            state.SkipWithError("the demo audio does not open: build the demo_audio target");
            break;
        }
        // Busy-waits until the reported position rises above zero; the spin counts towards the
        // start time.
        while (position(alias) <= 0) {
        }
        // Closing is kept out of the measured time.
        state.PauseTiming();
        mciSendStringA(("close " + alias).c_str(), nullptr, 0, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlayUntilSound)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
