// The tag reader on arbitrary bytes taken as a song: it ends, within its read caps, with lines
// that are timed, hold text without line ends, and come in order of time.
#include <cstdint>
#include <string>
#include <vector>

#include "files/lyrics.h"
#include "files/tag_lyrics.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TagBytes in(bytes);
    const std::vector<linelrc> lines = tag_lyric_lines(in);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_REQUIRE(!lines[i].word.empty(), printable(bytes));
        FUZZ_REQUIRE(lines[i].word.find('\n') == std::string::npos, printable(bytes));
        if (i > 0) FUZZ_REQUIRE(!(lines[i].t < lines[i - 1].t), printable(bytes) + " at line " + std::to_string(i));
    }
    return 0;
}
