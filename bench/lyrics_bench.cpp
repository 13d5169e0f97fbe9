// What start-up costs: every lyrics file named in the playlist is read and parsed before the
// first song plays.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/lyrics.h"
#include "files/time_key.h"
#include "files/time_order.h"
#include "lyrics_corpus.h"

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

// `count` stamps, each with a fraction of its own, in a shuffled order: the sort must stay
// linear at any count of distinct fractions, so the time per stamp is about the same for a
// million of them and for more than 2^24.
void BM_TimeOrderDistinctFractions(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<TimeKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        Time t;
        t.s2 = static_cast<double>(i * 2654435761u % count) / static_cast<double>(count);  // a permutation
        keys[i] = time_key(t);
    }
    const auto key_at = [&](std::size_t i) { return keys[i]; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(stable_time_order(TimeKeys(count, key_at)).data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimeOrderDistinctFractions)->Arg(1 << 20)->Arg((1 << 24) + (1 << 22))->Unit(benchmark::kMillisecond);

// A fresh folder under the temporary directory, removed with everything in it at the end.
struct Folder {
    std::filesystem::path path;
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Reads the lyrics file at `path` once per iteration, counting its bytes.
void load_repeatedly(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        LRC lrc;
        lrc.read(path);
        benchmark::DoNotOptimize(lrc.s.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// One 50 MB bilingual lyrics file (about 1.2 M lines), as the player loads it at start-up.
void BM_LoadBigLyricsFile(benchmark::State& state) {
    Folder dir("lyrics_bench_big");
    write_big_file_corpus(dir.path.string(), 50'000'000);
    load_repeatedly(state, (dir.path / "big.lrc").string());
}
BENCHMARK(BM_LoadBigLyricsFile)->Unit(benchmark::kMillisecond);

// 50 MB of songs back to back: times start again with every song, so nearly every line moves.
void BM_LoadSongsBackToBack(benchmark::State& state) {
    Folder dir("lyrics_bench_songs");
    write_songs_back_to_back_corpus(dir.path.string(), 50'000'000);
    load_repeatedly(state, (dir.path / "songs.lrc").string());
}
BENCHMARK(BM_LoadSongsBackToBack)->Unit(benchmark::kMillisecond);

// A library of 2,000 songs with 20 KB of lyrics each, read through its playlist.
void BM_LoadLibrary(benchmark::State& state) {
    Folder dir("lyrics_bench_library");
    const std::size_t bytes = write_library_corpus(dir.path.string(), 2000, 20'000);
    const auto old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    for (auto _ : state) {
        Song_List list;
        list.read("list3");
        benchmark::DoNotOptimize(list.vec.data());
    }
    std::filesystem::current_path(old_dir);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
