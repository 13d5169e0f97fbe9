// Writes the demo songs as short WAV melodies into the folder given as the only argument.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Song {
    const char* file;
    int seconds;
    int root;        // MIDI note of the key
    double beat;     // seconds per note
    unsigned seed;
};

// The lengths match the last time stamps of the lyrics beside them.
constexpr Song songs[] = {
    {"glass_garden.wav", 22, 62, 0.40, 11}, {"harbor_lights.wav", 22, 57, 0.50, 23},
    {"paper_kites.wav", 20, 64, 0.30, 37},  {"slow_river.wav", 24, 55, 0.60, 41},
    {"ember.wav", 20, 60, 0.35, 53},        {"moonfall.wav", 30, 59, 0.45, 67},
    {"northbound.wav", 20, 62, 0.35, 71},   {"last_tram.wav", 22, 58, 0.50, 89},
};

constexpr int rate = 22050;
constexpr int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};

void put16(std::FILE* f, std::uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

void put32(std::FILE* f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

std::vector<std::int16_t> melody(const Song& song) {
    const double pi = 3.14159265358979323846;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(song.seconds) * rate);
    const std::size_t note_len = static_cast<std::size_t>(song.beat * rate);
    unsigned state = song.seed;
    double freq = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t in_note = i % note_len;
        if (in_note == 0) {
            state = state * 1103515245u + 12345u;
            const int step = pentatonic[(state >> 16) % 8];
            freq = 440.0 * std::pow(2.0, (song.root + step - 69) / 12.0);
        }
        const double t = static_cast<double>(i) / rate;
        const double n = static_cast<double>(in_note) / static_cast<double>(note_len);
        const double envelope = std::min(1.0, n * 20.0) * std::exp(-3.0 * n);
        const double bass = 0.25 * std::sin(2 * pi * 440.0 * std::pow(2.0, (song.root - 81) / 12.0) * t);
        const double value = envelope * (0.5 * std::sin(2 * pi * freq * t) + 0.15 * std::sin(4 * pi * freq * t)) + bass;
        samples[i] = static_cast<std::int16_t>(value * 0.6 * 32767.0);
    }
    return samples;
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fputs("RIFF", f);
    put32(f, 36 + data_bytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, data_bytes);
    for (std::int16_t s : samples) put16(f, static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_audio FOLDER\n");
        return 2;
    }
    for (const Song& song : songs) {
        const std::string path = std::string(argv[1]) + "/" + song.file;
        if (!write_wav(path, melody(song))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
