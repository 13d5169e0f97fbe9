// The tag reader on arbitrary bytes, as a song in memory and the same song as a file: both
// give the same lines, each timed and with text holding no line end, in order of time.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/lyrics.h"
#include "files/tag_lyrics.h"
#include "fuzz_support.h"

namespace {

std::string song_path;

bool same(const std::vector<linelrc>& a, const std::vector<linelrc>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].t.tot != b[i].t.tot || a[i].word != b[i].word) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    song_path = fixture_dir("tag-lyrics") + "/" + std::to_string(getpid()) + ".mp3";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TagBytes in(bytes);
    const std::vector<linelrc> lines = tag_lyric_lines(in);
    const std::string input = printable(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_REQUIRE(!lines[i].word.empty(), input);
        FUZZ_REQUIRE(lines[i].word.find('\n') == std::string::npos, input);
        FUZZ_REQUIRE(lines[i].t.tot >= 0, input);
        if (i > 0) FUZZ_REQUIRE(!(lines[i].t < lines[i - 1].t), input + " at line " + std::to_string(i));
    }

    write_whole_file(song_path, bytes);
    const std::optional<std::vector<linelrc>> from_file = lyrics_from_tags(song_path);
    FUZZ_REQUIRE(from_file.has_value() || lines.empty(), input);
    FUZZ_REQUIRE(!from_file || same(*from_file, lines), input);
    return 0;
}
