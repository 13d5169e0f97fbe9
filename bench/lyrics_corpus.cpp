/*
 * Builds deterministic lyrics text and writes it out as benchmark corpora. Both generators draw
 * phrases, line counts and stamp steps from one seeded generator, so the same seed always yields
 * the same bytes. The write_ functions wrap the generators: each writes one or more .lrc files and
 * a list3.txt that pairs every lyrics file with a media name that does not exist. No state is
 * shared between calls. Every folder written to must already exist, including dir/one for the
 * startup library.
 */
#include "lyrics_corpus.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Phrases in the scripts lyrics files come in; a line joins one to three of them.
const std::vector<std::string> phrases = {
    "every light goes home",  "under the quiet river", "hold on",           "we were young",
    "月光落在河面上",         "静かな夜に",            "달빛이 내려앉네",   "Луна уходит",
    "Το φεγγάρι",             "déjà vu",               "na na na",          "don't let go tonight",
    "我们的故事",             "さよなら",              "oh",                "across the silver sea",
};

// Linear congruential generator over 32 bits; `bound` must be nonzero.
struct Random {
    std::uint32_t state;
    std::uint32_t next(std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat with a short period in this generator, before
        // reducing to [0, bound).
        return (state >> 8) % bound;
    }
};

// Centiseconds to "[mm:ss.cc]": 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45, so
// "[02:03.45]".
std::string stamp(std::uint64_t centis) {
    char tag[40];
    std::snprintf(tag, sizeof tag, "[%02llu:%02llu.%02llu]", static_cast<unsigned long long>(centis / 6000),
                  static_cast<unsigned long long>(centis / 100 % 60), static_cast<unsigned long long>(centis % 100));
    return tag;
}

std::string text_line(Random& r) {
    std::string text = phrases[r.next(phrases.size())];
    // next(3) adds zero to two more phrases, so a line holds one to three.
    for (std::uint32_t more = r.next(3); more > 0; --more) {
        text += ' ';
        text += phrases[r.next(phrases.size())];
    }
    return text;
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

std::string generate_lyrics(std::size_t bytes, unsigned seed) {
    // Seed 0 starts the generator at 1.
    Random r{seed * 2654435761u + 1};
    std::string out = "[ti:Generated " + std::to_string(seed) + "]\r\n[ar:lyricdeck]\r\n[al:Bench]\r\n[offset:0]\r\n";
    out.reserve(bytes + 512);
    std::uint64_t centis = 0;
    std::string held;  // a verse to be written after the next one
    // Stops only once the text reaches `bytes`, so it overshoots by up to one verse, plus any held
    // one.
    while (out.size() < bytes) {
        std::string verse;
        for (int i = 0; i < 8; ++i) {
            // Each line moves the clock on by 1.50 to 4.99 seconds.
            centis += 150 + r.next(350);
            const std::string tag = stamp(centis);
            verse += tag + text_line(r) + "\r\n";
            if (r.next(9) == 0) {
                // Repeats the same stamp with a second text, the translation line.
                verse += tag + text_line(r) + "\r\n";
            }
        }
        verse += "\r\n";
        // At most one verse is held at a time. It is written after the next verse, so its stamps
        // come later in the file than larger ones.
        if (held.empty() && r.next(4) == 0) {
            held = std::move(verse);
            continue;
        }
        out += verse;
        out += held;
        held.clear();
    }
    // A verse still held when the size is reached is not lost.
    return out + held;
}

std::string generate_songs_back_to_back(std::size_t bytes, unsigned seed) {
    Random r{seed * 2654435761u + 1};
    std::string out;
    out.reserve(bytes + 512);
    for (unsigned song = 1; out.size() < bytes; ++song) {
        out += "[ti:Song " + std::to_string(song) + "]\r\n[ar:lyricdeck]\r\n[offset:0]\r\n\r\n";
        std::uint64_t centis = 0;
        // 200 to 599 lines a song, the clock starting from zero again.
        for (std::uint32_t i = 200 + r.next(400); i > 0; --i) {
            centis += 150 + r.next(350);
            out += stamp(centis);
            if (r.next(6) == 0) {
                // Lands 200 seconds past the line's own time.
                out += stamp(centis + 20000);  // a second tag: the text of the first
            }
            out += text_line(r) + "\r\n";
            if (i % 8 == 0) {
                out += "\r\n";
            }
        }
    }
    return out;
}

void write_big_file_corpus(const std::string& dir, std::size_t bytes) {
    write(dir + "/big.lrc", generate_lyrics(bytes, 1));
    write(dir + "/list3.txt", "big.lrc\r\nmissing.mp3\r\n");
}

void write_songs_back_to_back_corpus(const std::string& dir, std::size_t bytes) {
    write(dir + "/songs.lrc", generate_songs_back_to_back(bytes, 1));
    write(dir + "/list3.txt", "songs.lrc\r\nmissing.mp3\r\n");
}

std::size_t write_library_corpus(const std::string& dir, int songs, std::size_t bytes_each) {
    std::string list;
    std::size_t total = 0;
    for (int i = 0; i < songs; ++i) {
        const std::string name = "song" + std::to_string(i) + ".lrc";
        const std::string text = generate_lyrics(bytes_each, static_cast<unsigned>(i) + 2);
        total += text.size();
        write(dir + "/" + name, text);
        list += name + "\r\nmissing" + std::to_string(i) + ".mp3\r\n";
    }
    write(dir + "/list3.txt", list);
    return total;
}

void write_tiny_lines_corpus(const std::string& dir, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 16);
    char line[32];
    for (std::uint64_t i = 0; text.size() < bytes; ++i) {
        // Minutes are i / 60 % 100, so stamps repeat every 6,000 lines; the letter cycles a to z.
        const int n = std::snprintf(line, sizeof line, "[%u:%02u]%c\n", static_cast<unsigned>(i / 60 % 100),
                                    static_cast<unsigned>(i % 60), static_cast<char>('a' + i % 26));
        text.append(line, static_cast<std::size_t>(n));
    }
    write(dir + "/tiny.lrc", text);
    write(dir + "/list3.txt", "tiny.lrc\nmissing.mp3\n");
}

void write_startup_library(const std::string& dir, int songs) {
    std::string list;
    for (int i = 0; i < songs; ++i) {
        const std::string name = "song" + std::to_string(i) + ".lrc";
        // Every fourth song (3, 7, 11, …) is listed without its lyrics file being written.
        if (i % 4 != 3) write(dir + "/" + name, generate_lyrics(1000, static_cast<unsigned>(i) + 2));
        list += name + "\r\nmissing" + std::to_string(i) + ".mp3\r\n";
    }
    write(dir + "/list3.txt", list);
    write(dir + "/one/list3.txt", "../song0.lrc\r\nmissing0.mp3\r\n");
}
