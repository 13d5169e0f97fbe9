// Song_List::read on an arbitrary playlist: one entry per pair of text-mode lines, the paths
// as written, and lyrics only from files that exist.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/lyrics.h"
#include "fuzz_support.h"
#include "platform/text_decoding.h"

namespace {

std::string playlist_id;
std::string lyrics_dir;

// The lyrics files a playlist may name, as "/tmp/lyricdeck-fuzz/lyrics/<name>".
struct Fixture {
    const char* name;
    const char* text;
    std::vector<std::string> words;  // in the order a read must give them
};

const std::vector<Fixture> fixtures = {
    {"a.lrc", "[ti:Fixture]\n[00:02.00]second\n[00:01.00]first\n", {"first", "second"}},
    {"b.lrc", "[00:03.50]only\r\n", {"only"}},
    {"empty.lrc", "", {}},
};

// The fixture `path` names, or null when it names anything else or nothing.
const Fixture* fixture_at(const std::string& path) {
    const std::string name = fixture_name(path, lyrics_dir);
    for (const Fixture& f : fixtures) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// Reading `path` stays off the host's own files (devices and pipes among them).
bool harmless(const std::string& path) { return names_nothing(path) || fixture_at(path) != nullptr; }

bool starts_with_bom(const std::string& bytes) { return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lyrics_dir = fixture_dir("lyrics");
    for (const Fixture& f : fixtures) put_fixture(lyrics_dir, f.name, f.text);
    playlist_id = fixture_dir("playlist") + "/" + std::to_string(getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A UTF-16 list is read as its UTF-8 text; a byte-order mark at the very start is not part
    // of the first path.
    std::string utf8;
    const std::string text = utf16_to_utf8(bytes, utf8) ? utf8 : bytes;
    const std::vector<std::string> lines = text_mode_lines(starts_with_bom(text) ? text.substr(3) : text);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (!harmless(lines[i])) return -1;
    }
    write_whole_file(playlist_id + ".txt", bytes);

    // One record for every input: a read must replace what an earlier one left.
    static Song_List list;
    list.pos = 3;
    list.read(playlist_id);
    const std::string input = printable(bytes);
    FUZZ_REQUIRE(list.pos == 3, input);
    FUZZ_REQUIRE(list.vec.size() == lines.size() / 2, input);
    for (std::size_t i = 0; i < list.vec.size(); ++i) {
        const MP3_with_LRC& entry = list.vec[i];
        const std::string& lyrics = lines[2 * i];
        const std::string where = input + " entry " + std::to_string(i);
        FUZZ_REQUIRE(entry.m.pos == lines[2 * i + 1], where);
        const Fixture* f = fixture_at(lyrics);
        if (f == nullptr) {
            FUZZ_REQUIRE(entry.l.pos.empty() && entry.l.s.empty(), where);
            continue;
        }
        FUZZ_REQUIRE(entry.l.pos == lyrics, where);
        std::vector<std::string> words;
        for (const linelrc& line : entry.l.s) words.push_back(line.word);
        FUZZ_REQUIRE(words == f->words, where);
    }
    return 0;
}
