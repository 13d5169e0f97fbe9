// What reading the facts of a music library costs: the song facts reader against TagLib
// (FileRef with fast audio properties) on the same songs in the same run, warm cache, with the
// bytes each read. The songs are copies of a few real four-minute songs that ffmpeg makes, one
// per container, each copy with its own title; a copy holds its model's first and last 128 KiB
// and a hole between, so that 10,000 songs of real sizes fit on a disk (neither reader reads
// the audio between).
// Usage: song_facts_bench [FOLDER] [SONGS]   (defaults: /tmp/lyricdeck_song_facts_bench, 10000)
#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/song_facts.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kept = 128u << 10;

struct Model {
    const char* file;
    const char* codec;  // ffmpeg's output arguments
};

// Four minutes of a tone, tagged, in each container; the title's digits are replaced per copy.
const Model models[] = {
    {"cbr.mp3", "-c:a libmp3lame -b:a 128k"},
    {"vbr.mp3", "-c:a libmp3lame -q:a 4 -id3v2_version 3"},
    {"song.flac", "-sample_fmt s16"},
    {"song.ogg", "-c:a libvorbis -q:a 4"},
    {"song.opus", "-c:a libopus -b:a 96k"},
    {"song.m4a", "-c:a aac -b:a 128k"},
    {"song.wav", ""},
    {"song.wma", "-c:a wmav2 -b:a 128k"},
};
const std::string title = "Song 00000";

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The title's digits in `bytes` (as UTF-8 or UTF-16LE) made `n`'s.
void number_title(std::string& bytes, int n) {
    char digits[6];
    std::snprintf(digits, sizeof digits, "%05d", n % 100000);
    std::string wide;
    for (const char c : title) wide += std::string{c, '\0'};
    for (std::size_t at = bytes.find(title); at != std::string::npos; at = bytes.find(title, at + 1)) {
        bytes.replace(at + 5, 5, digits);
    }
    for (std::size_t at = bytes.find(wide); at != std::string::npos; at = bytes.find(wide, at + 1)) {
        for (int i = 0; i < 5; ++i) bytes[at + 10 + 2 * i] = digits[i];
    }
}

std::vector<std::string> make_songs(const fs::path& folder, int count) {
    const fs::path model_folder = folder / "models";
    fs::create_directories(model_folder);
    for (const Model& model : models) {
        if (fs::exists(model_folder / model.file)) continue;
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=240 -ac 2 -metadata title='" +
                                    title + "' -metadata artist='Harbour Lights' -metadata album='Low Water' "
                                    "-metadata album_artist='Various' -metadata track=7/12 " + model.codec + " '" +
                                    (model_folder / model.file).string() + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not make %s\n", model.file);
            std::exit(1);
        }
    }
    const fs::path song_folder = folder / ("songs_" + std::to_string(count));
    std::vector<std::string> songs;
    const bool made = fs::exists(song_folder);
    fs::create_directories(song_folder);
    std::vector<std::string> model_bytes;
    for (const Model& model : models) model_bytes.push_back(made ? std::string() : read_all(model_folder / model.file));
    for (int i = 0; i < count; ++i) {
        const std::size_t m = static_cast<std::size_t>(i) % std::size(models);
        const std::string name = std::to_string(i) + "_" + models[m].file;
        const fs::path path = song_folder / name;
        songs.push_back(path.string());
        if (made) continue;
        const std::string& bytes = model_bytes[m];
        std::string head = bytes.substr(0, kept);
        std::string tail = bytes.substr(bytes.size() - std::min(bytes.size(), kept));
        number_title(head, i);
        number_title(tail, i);
        std::ofstream out(path, std::ios::binary);
        out << head;
        out.seekp(static_cast<std::streamoff>(bytes.size() - tail.size()));
        out << tail;
    }
    return songs;
}

// TagSource over a file that counts the bytes it reads.
class CountingFile : public TagSource {
public:
    CountingFile(FileParts& file, std::uint64_t& bytes) : file_(file), bytes_(bytes) {}
    std::uint64_t size() const override { return file_.size(); }

private:
    std::size_t read_at(std::uint64_t offset, char* into, std::size_t n) override {
        const std::size_t got = file_.read_at(offset, into, n);
        bytes_ += got;
        return got;
    }
    FileParts& file_;
    std::uint64_t& bytes_;
};

class CountingStream : public TagLib::FileStream {
public:
    CountingStream(const char* path, std::uint64_t& bytes) : TagLib::FileStream(path, true), bytes_(bytes) {}
    TagLib::ByteVector readBlock(unsigned long length) override {
        TagLib::ByteVector block = TagLib::FileStream::readBlock(length);
        bytes_ += block.size();
        return block;
    }

private:
    std::uint64_t& bytes_;
};

struct Pass {
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::vector<SongFacts> facts;
};

Pass ours(const std::vector<std::string>& songs) {
    Pass pass;
    pass.facts.reserve(songs.size());
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& song : songs) {
        FileParts file;
        SongFacts facts;
        if (file.open(song)) {
            CountingFile in(file, pass.bytes);
            facts = facts_from_tags(in);
        }
        facts_from_name(facts, song);
        pass.facts.push_back(std::move(facts));
    }
    pass.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return pass;
}

Pass taglib(const std::vector<std::string>& songs) {
    Pass pass;
    pass.facts.reserve(songs.size());
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& song : songs) {
        CountingStream stream(song.c_str(), pass.bytes);
        const TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Fast);
        SongFacts facts;
        if (!ref.isNull()) {
            // The generic map: the one call that gives the album artist, and WAV's INFO fields.
            const TagLib::PropertyMap properties = ref.file()->properties();
            const auto first = [&](const char* key) {
                const auto found = properties.find(key);
                return found == properties.end() || found->second.isEmpty() ? std::string() : found->second.front().to8Bit(true);
            };
            facts.title.text = first("TITLE");
            facts.artist.text = first("ARTIST");
            facts.album.text = first("ALBUM");
            facts.album_artist.text = first("ALBUMARTIST");
            facts.track = static_cast<std::uint32_t>(std::atoi(first("TRACKNUMBER").c_str()));
        }
        if (!ref.isNull() && ref.audioProperties() != nullptr) facts.length_ms = ref.audioProperties()->lengthInMilliseconds();
        pass.facts.push_back(std::move(facts));
    }
    pass.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return pass;
}

// The best of a few passes, the first of which warms the cache.
template <class Read>
Pass best_of(Read read, const std::vector<std::string>& songs) {
    Pass best = read(songs);
    for (int i = 0; i < 3; ++i) {
        Pass pass = read(songs);
        if (pass.seconds < best.seconds) best = std::move(pass);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? argv[1] : "/tmp/lyricdeck_song_facts_bench";
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::vector<std::string> songs = make_songs(folder, count);
    std::uint64_t song_bytes = 0;
    for (const std::string& song : songs) song_bytes += fs::file_size(song);

    const Pass facts = best_of(ours, songs);
    const Pass oracle = best_of(taglib, songs);

    // How far the two agree, so that the figures compare the same work.
    int same_text = 0;
    int length_close = 0;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const SongFacts& a = facts.facts[i];
        const SongFacts& b = oracle.facts[i];
        same_text += a.title.text == b.title.text && a.artist.text == b.artist.text && a.album.text == b.album.text &&
                     a.album_artist.text == b.album_artist.text && a.track == b.track;
        length_close += (a.length_ms > b.length_ms ? a.length_ms - b.length_ms : b.length_ms - a.length_ms) <= 500;
    }
    std::printf("%d songs, %.1f GB (apparent size)\n", count, song_bytes / 1e9);
    std::printf("%-12s %10s %12s %14s %12s\n", "reader", "seconds", "us a song", "bytes read", "of the songs");
    for (const auto& [name, pass] : {std::pair<const char*, const Pass&>{"song facts", facts}, {"TagLib", oracle}}) {
        std::printf("%-12s %10.3f %12.1f %14llu %11.4f%%\n", name, pass.seconds, pass.seconds * 1e6 / count,
                    static_cast<unsigned long long>(pass.bytes), 100.0 * static_cast<double>(pass.bytes) / static_cast<double>(song_bytes));
    }
    std::printf("same text facts: %d of %d; lengths within 0.5 s: %d of %d\n", same_text, count, length_close, count);
    return same_text == count && length_close == count ? 0 : 1;
}
