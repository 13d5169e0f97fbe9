// Writes the inputs of bench/load_ratios.sh: `lyrics_gen big DIR` (one 50 MB lyrics file) or
// `lyrics_gen songs DIR` (50 MB of songs back to back, times out of order) or
// `lyrics_gen library DIR` (2,000 lyrics files of 20 KB) or `lyrics_gen tiny DIR` (85 MB of
// tiny lines) or `lyrics_gen startup DIR` (10,000 songs, DIR/one a list of one of them), each
// with its list3.txt; and for bench/tag_load.sh `lyrics_gen tagged DIR`: 2,000 songs of 5 MB
// with their lyrics in ID3 tags (DIR/tags) and the same lyrics as .lrc files (DIR/lrc).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lyrics_corpus.h"
#include "tag_fixtures.h"

namespace {

// Each list names a media file that is missing, so that loading ends at the first media message.
void write_tagged_corpus(const std::filesystem::path& dir, int songs, std::uintmax_t song_bytes) {
    using namespace tag_fixtures;
    std::filesystem::create_directories(dir / "tags");
    std::filesystem::create_directories(dir / "lrc");
    std::string tags_list;
    std::string lrc_list;
    for (int n = 0; n < songs; ++n) {
        std::string lyrics;
        for (int line = 0; line < 40; ++line) {
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "[%02d:%02d.%02d]", line * 4 / 60, line * 4 % 60, line % 100);
            lyrics += stamp + std::string("Song ") + std::to_string(n) + ", line " + std::to_string(line) + " of the harbour\n";
        }
        const std::string name = std::to_string(n);
        const std::filesystem::path song = dir / "tags" / (name + ".mp3");
        std::ofstream(song, std::ios::binary) << id3_tag(4, id3_frame(4, "USLT", uslt_body(utf8, lyrics)) + std::string(1024, '\0'))
                                              << std::string("\xFF\xFB\x90\x00", 4);
        // The rest of the song is a hole: no disk is spent on audio the player never reads here.
        std::filesystem::resize_file(song, song_bytes);
        std::ofstream(dir / "lrc" / (name + ".lrc"), std::ios::binary) << lyrics;
        tags_list += name + ".mp3\nmissing.mp3\n";
        lrc_list += name + ".lrc\nmissing.mp3\n";
    }
    std::ofstream(dir / "tags" / "list3.txt", std::ios::binary) << tags_list;
    std::ofstream(dir / "lrc" / "list3.txt", std::ios::binary) << lrc_list;
}

}  // namespace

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
    } else if (kind == "tagged") {
        write_tagged_corpus(argv[2], 2000, 5'000'000);
    } else {
        std::fprintf(stderr, "usage: lyrics_gen big|songs|library|tiny|startup|tagged DIR\n");
        return 2;
    }
    return 0;
}
