// What start-up costs: every lyrics file named in the playlist is read and parsed before the
// first song plays.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/lyrics.h"

namespace {

void BM_ParseLine(benchmark::State& state) {
    const std::string line = "[03:25.47]Moonfall — every light goes home tonight";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Getlinelrc(line));
    }
}
BENCHMARK(BM_ParseLine);

void BM_ParseMetadataTag(benchmark::State& state) {
    const std::string line = "[ti:Moonfall]";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Getlinelrc(line));
    }
}
BENCHMARK(BM_ParseMetadataTag);

// A lyrics file of `lines` timed lines written in reverse order, so the sort has work to do.
std::string make_file(int lines) {
    const auto path = std::filesystem::temp_directory_path() / ("lyrics_bench_" + std::to_string(lines) + ".lrc");
    std::ofstream out(path, std::ios::binary);
    out << "[ti:Bench]\r\n[ar:lyricdeck]\r\n";
    for (int i = lines; i > 0; --i) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", i / 6000, (i / 100) % 60, i % 100);
        out << tag << "line number " << i << " with some words in it\r\n";
    }
    return path.string();
}

void BM_ReadLyricsFile(benchmark::State& state) {
    const std::string path = make_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LRC lrc;
        lrc.read(path);
        benchmark::DoNotOptimize(lrc.s.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLyricsFile)->Arg(60)->Arg(1000)->Arg(20000);

}  // namespace
