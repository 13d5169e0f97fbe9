// LRC::read on arbitrary file contents: the lines it keeps must be exactly the timed lines
// with text among the text-mode lines of the file as decoded (UTF-16, legacy encodings), in
// the line order; what was decoded must be UTF-8.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "utf8.h"
#include "files/lyrics.h"
#include "files/media_signature.h"
#include "fuzz_support.h"
#include "platform/text_decoding.h"

namespace {

std::string lyrics_path;

// One line in a form that compares whole, the fraction by its bits.
using Key = std::tuple<int, int, std::uint64_t, long long, std::string>;

Key key_of(const linelrc& line) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &line.t.s2, sizeof bits);
    return {line.t.mi, line.t.s, bits, line.t.tot, line.word};
}

std::vector<Key> keys_of(const std::vector<linelrc>& lines) {
    std::vector<Key> keys;
    for (const linelrc& line : lines) keys.push_back(key_of(line));
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lyrics_path = fixture_dir("lyrics-file") + "/" + std::to_string(getpid()) + ".lrc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    write_whole_file(lyrics_path, bytes);

    // One record for every input: a read must replace what an earlier one left.
    static LRC lrc;
    lrc.now = 5;
    lrc.read(lyrics_path);
    const std::string input = printable(bytes);
    FUZZ_REQUIRE(lrc.pos == lyrics_path, input);
    FUZZ_REQUIRE(lrc.now == 5, input);
    // A file that starts like a song is read by the tag reader, which tag_lyrics_fuzz covers.
    if (is_tagged_media(std::string_view(bytes).substr(0, media_signature_size))) return 0;

    std::string decoded;
    const bool converted = to_utf8(bytes, decoded);
    FUZZ_REQUIRE(!converted || is_valid_utf8(decoded), input + " decoded " + printable(decoded));
    const std::string& text = converted ? decoded : bytes;
    const std::vector<std::string> lines = text_mode_lines(text);
    FUZZ_REQUIRE(lrc.s.size() <= lines.size(), input);
    for (std::size_t i = 0; i < lrc.s.size(); ++i) {
        const std::string& word = lrc.s[i].word;
        FUZZ_REQUIRE(!word.empty(), input);
        FUZZ_REQUIRE(word.find('\n') == std::string::npos, input);
        FUZZ_REQUIRE(text.find(word) != std::string::npos, input + " word " + printable(word));
        if (i > 0) FUZZ_REQUIRE(!(lrc.s[i].t < lrc.s[i - 1].t), input + " at line " + std::to_string(i));
    }

    // The same lines as parsing each text line on its own, in the line order, and lines under
    // one stamp in file order (a line and its translation). A leading byte-order mark makes no
    // difference here: it comes before the first tag.
    std::vector<linelrc> expected;
    for (const std::string& line : lines) {
        auto [parsed, rejected] = Getlinelrc(line);
        if (!rejected && !parsed.word.empty()) expected.push_back(parsed);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const linelrc& x, const linelrc& y) { return x.t < y.t; });
    FUZZ_REQUIRE(keys_of(lrc.s) == keys_of(expected), input);
    return 0;
}
