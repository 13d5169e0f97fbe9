// Writes the inputs of bench/load_ratios.sh: `lyrics_gen big DIR` (one 50 MB lyrics file) or
// `lyrics_gen songs DIR` (50 MB of songs back to back, times out of order) or
// `lyrics_gen library DIR` (2,000 lyrics files of 20 KB) or `lyrics_gen tiny DIR` (85 MB of
// tiny lines) or `lyrics_gen startup DIR` (10,000 songs, DIR/one a list of one of them), each
// with its list3.txt.
#include <cstdio>
#include <filesystem>
#include <string>

#include "lyrics_corpus.h"

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind == "big") {
        write_big_file_corpus(argv[2], 50'000'000);
    } else if (kind == "songs") {
        write_songs_back_to_back_corpus(argv[2], 50'000'000);
    } else if (kind == "library") {
        std::printf("%zu\n", write_library_corpus(argv[2], 2000, 20'000));
    } else if (kind == "tiny") {
        write_tiny_lines_corpus(argv[2], 85'000'000);
    } else if (kind == "startup") {
        std::filesystem::create_directories(std::string(argv[2]) + "/one");
        write_startup_library(argv[2], 10'000);
    } else {
        std::fprintf(stderr, "usage: lyrics_gen big|songs|library|tiny|startup DIR\n");
        return 2;
    }
    return 0;
}
