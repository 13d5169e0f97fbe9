// What a messy library costs: lyrics in a legacy encoding with many bytes that do not decode,
// and lyricdeck-list over a folder of 100,000 entries and a tree 2,000 folders deep. Each row
// grows with its argument; the cost per item should stay flat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "folder_scan.h"
#include "name_key.h"
#include "pairing.h"
#include "platform/text_decoding.h"

namespace fs = std::filesystem;

namespace {

// Shift-JIS lyrics ("夜明け前の静かな街で" and "君の声がまだ聞こえる"), enough for a sure guess.
const std::string shift_jis_lines =
    "[00:01.00]\x96\xE9\x96\xBE\x82\xAF\x91\x4F\x82\xCC\x90\xC3\x82\xA9\x82\xC8\x8A\x58\x82\xC5\r\n"
    "[00:02.00]\x8C\x4E\x82\xCC\x90\xBA\x82\xAA\x82\xDC\x82\xBE\x95\xB7\x82\xB1\x82\xA6\x82\xE9\r\n";

// Valid lyrics first, then `bad` pairs of bytes that Shift-JIS leaves unassigned.
std::string shift_jis_with_bad_pairs(std::size_t bad) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += shift_jis_lines;
    for (std::size_t i = 0; i < bad; ++i) text += "\x85\x40";
    return text;
}

void BM_DecodeLegacyWithBadBytes(benchmark::State& state) {
    const std::string bytes = shift_jis_with_bad_pairs(static_cast<std::size_t>(state.range(0)));
    std::size_t decoded_size = 0;
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(to_utf8(bytes, out));
        decoded_size = out.size();
    }
    // Zero when the text was not taken as Shift-JIS: the row would then measure nothing.
    state.counters["decoded_bytes"] = static_cast<double>(decoded_size);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeLegacyWithBadBytes)->Arg(100000)->Arg(200000)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);

// A fresh folder under the temporary directory, removed with everything in it at the end.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("library_bench_" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

void put(const fs::path& file) { std::ofstream(file, std::ios::binary) << "ID3\x04"; }

// One folder holding `n` songs and a lyrics file for each: the scan, then the pairing.
void BM_ListWideFolder(benchmark::State& state) {
    const Folder top;
    const auto songs = static_cast<int>(state.range(0)) / 2;
    for (int i = 0; i < songs; ++i) {
        put(top.path / ("song " + std::to_string(i) + ".mp3"));
        put(top.path / ("song " + std::to_string(i) + ".lrc"));
    }
    for (auto _ : state) {
        const FolderScan scan = scan_folder(top.path);
        benchmark::DoNotOptimize(pair_songs(scan.files, name_key).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListWideFolder)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The pairing alone, from names in memory: every song of one folder against its lyrics.
void BM_PairWideFolder(benchmark::State& state) {
    std::vector<FoundFile> files;
    for (int i = 0; i < state.range(0) / 2; ++i) {
        files.push_back({{}, "song " + std::to_string(i) + ".mp3"});
        files.push_back({{}, "song " + std::to_string(i) + ".lrc"});
    }
    for (auto _ : state) benchmark::DoNotOptimize(pair_songs(files, name_key).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PairWideFolder)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A chain of `depth` folders, each with a song: the scan meets every folder once.
void BM_ScanDeepTree(benchmark::State& state) {
    const Folder top;
    fs::path here = top.path;
    for (int i = 0; i < state.range(0); ++i) {
        here /= "d";
        fs::create_directory(here);
    }
    put(here / "deep.mp3");
    for (auto _ : state) benchmark::DoNotOptimize(scan_folder(top.path).files.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanDeepTree)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
