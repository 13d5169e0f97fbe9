// tag_song KIND IN OUT LRC: writes OUT as the song IN with the timed lines of the LRC file LRC
// in its tags, for the end-to-end checks of songs that carry their own lyrics.
//   mp3-sylt: an ID3v2.3 tag with SYLT in UTF-16 (stamps in ms) before IN's bytes;
//   mp3-uslt: an ID3v2.4 tag with USLT in UTF-8 holding the LRC text before IN's bytes;
//   wav-uslt: IN, a WAV file, with an "id3 " chunk (ID3v2.3, USLT in UTF-16) after its chunks.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tag_fixtures.h"

using namespace tag_fixtures;

namespace {

std::string slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "[mm:ss.xx]text" lines as stamps in ms; other lines are left out.
std::vector<std::pair<std::uint32_t, std::string>> stamped(const std::string& lrc) {
    std::vector<std::pair<std::uint32_t, std::string>> lines;
    std::istringstream in(lrc);
    std::string line;
    unsigned minutes = 0, seconds = 0, hundredths = 0;
    while (std::getline(in, line)) {
        const std::size_t close = line.find(']');
        if (close == std::string::npos || std::sscanf(line.c_str(), "[%u:%u.%u]", &minutes, &seconds, &hundredths) != 3) continue;
        lines.emplace_back((minutes * 60 + seconds) * 1000 + hundredths * 10, "\n" + line.substr(close + 1));
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tag_song mp3-sylt|mp3-uslt|wav-uslt IN OUT LRC\n";
        return 2;
    }
    const std::string kind = argv[1];
    const std::string song = slurp(argv[2]);
    const std::string lrc = slurp(argv[4]);
    std::string out;
    if (kind == "mp3-sylt") {
        out = id3_tag(3, id3_frame(3, "SYLT", sylt_body(utf16_bom, stamped(lrc))) + std::string(256, '\0')) + song;
    } else if (kind == "mp3-uslt") {
        out = id3_tag(4, id3_frame(4, "USLT", uslt_body(utf8, lrc))) + song;
    } else if (kind == "wav-uslt" && song.size() >= 12 && song.compare(0, 4, "RIFF") == 0) {
        out = wav(song.substr(12) + riff_chunk("id3 ", id3_tag(3, id3_frame(3, "USLT", uslt_body(utf16_bom, lrc)))));
    } else {
        std::cerr << "tag_song: unknown kind " << kind << " or not a WAV file\n";
        return 2;
    }
    std::ofstream(argv[3], std::ios::binary) << out;
    return 0;
}
