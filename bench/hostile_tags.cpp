// What the tag reader costs on the ID3 tags that ask the most of it, one read per process:
//   hostile_tags make DIR   writes each shape as an MP3 (and, beside the heaviest, a .lrc file
//                           of the same lines as a lyrics file would hold them)
//   hostile_tags read FILE  reads FILE as the player does and prints, on one line, the lines
//                           found, the seconds taken, the resident memory before the read and
//                           its peak (kB)
// bench/hostile_tags.sh runs them all.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/lyrics.h"
#include "files/tag_lyrics.h"
#include "tag_fixtures.h"

namespace {

using namespace tag_fixtures;

constexpr std::size_t mib = 1u << 20;

std::string mp3_audio() { return std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\0'); }

// `frame` as many times as `bytes` hold.
std::string repeated(const std::string& frame, std::size_t bytes) {
    std::string frames;
    frames.reserve(bytes);
    while (frames.size() + frame.size() <= bytes) frames += frame;
    return frames;
}

// A v2.4 tag of `frames` before a little audio.
void write_tag(const std::filesystem::path& path, const std::string& frames) {
    std::ofstream(path, std::ios::binary) << id3_tag(4, frames) << mp3_audio();
}

// "[7]a" lines, the shortest a lyrics file keeps (five bytes each), their stamps out of order.
std::string tiny_lrc(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    for (unsigned n = 0; text.size() + 5 <= bytes; ++n) text += std::string("[") + static_cast<char>('0' + n * 7 % 10) + "]a\n";
    return text;
}

void make(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::string zero = id3_frame(4, "TXXX", "");
    write_tag(dir / "zero_frames.mp3", repeated(zero, 10'000'000));
    write_tag(dir / "tiny_uslt.mp3", repeated(id3_frame(4, "USLT", uslt_body(latin1, "x")), 16'000'000));
    write_tag(dir / "tiny_sylt.mp3", repeated(id3_frame(4, "SYLT", sylt_body(latin1, {{1000, "a"}})), 16'000'000));

    // One-character entries, six bytes each, their stamps out of order.
    std::string entries = std::string(1, static_cast<char>(latin1)) + "eng" + '\x02' + '\x01' + '\0';
    entries.reserve(15 * mib);
    for (std::uint32_t n = 0; entries.size() + 6 <= 15 * mib; ++n) entries += std::string("a\0", 2) + be(n * 2654435761u % 3'600'000, 4);
    write_tag(dir / "big_sylt.mp3", id3_frame(4, "SYLT", entries));
    // A lyrics file of the same size, for the comparison.
    std::ofstream(dir / "big_sylt_as.lrc", std::ios::binary) << tiny_lrc(15 * mib);

    // The largest tag that is read: just under 16 MiB, one USLT of tiny timed lines.
    const std::string lrc = tiny_lrc(16 * mib - 64);
    write_tag(dir / "largest_tag.mp3", id3_frame(4, "USLT", uslt_body(latin1, lrc)));
    std::ofstream(dir / "largest_tag_as.lrc", std::ios::binary) << lrc;

    // The largest size a tag can claim, held whole by the file.
    write_tag(dir / "claims_256_mib.mp3", repeated(zero, 256 * mib - 16));
}

long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int read(const std::string& path) {
    const long before_kb = peak_kb();
    const auto start = std::chrono::steady_clock::now();
    std::size_t lines = 0;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lrc") == 0) {
        LRC text;
        text.read(path);
        lines = text.s.size();
    } else if (const auto tagged = lyrics_from_tags(path)) {
        lines = tagged->size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu %.3f %ld %ld\n", lines, seconds, before_kb, peak_kb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind == "make") {
        make(argv[2]);
        return 0;
    }
    if (kind == "read") return read(argv[2]);
    std::fprintf(stderr, "usage: hostile_tags make DIR | hostile_tags read FILE\n");
    return 2;
}
