// Song facts of real files that ffmpeg (and mutagen, for what ffmpeg cannot write) makes at
// test time, against the oracles: ffprobe's length and the tags as TagLib reads them.
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/song_facts.h"

namespace {

namespace fs = std::filesystem;

const std::string wide_text = "Ça ira — 東京";
const std::string tags = "-metadata title='" + wide_text + "' -metadata artist='Harbour Lights' -metadata album='Low Water' "
                         "-metadata album_artist='東京' -metadata track=7/12";
const std::string ascii_tags = "-metadata title='Morning Tide' -metadata artist='Harbour Lights' -metadata album='Low Water' "
                               "-metadata track=3";
// Seconds of a tone: short and long songs at low rates, so that making them stays quick.
const std::string short_tone = "-f lavfi -i sine=frequency=440:duration=3 ";
const std::string long_tone = "-f lavfi -i sine=frequency=440:duration=200:sample_rate=8000 ";

// Tags that ffmpeg cannot write, by mutagen: ID3v2.4 in Latin-1 with a list of artists, and
// Vorbis comments of two artists.
const std::string mutagen = "/usr/bin/python3 -c \"import sys, mutagen.id3 as m, mutagen.flac, mutagen.wave; ";
const std::string v24_latin1 =
    mutagen + "t = m.ID3(); t.add(m.TIT2(encoding=0, text='Ça ira')); t.add(m.TPE1(encoding=0, text=['Ana', 'Bo'])); "
              "t.add(m.TALB(encoding=0, text='Été')); t.add(m.TRCK(encoding=0, text='4')); t.save(sys.argv[1], v2_version=4)\" ";
const std::string two_artists = mutagen + "f = mutagen.flac.FLAC(sys.argv[1]); f['artist'] = ['Ana', '" + wide_text + "']; f.save()\" ";
// ID3v1 alone, in Latin-1 as taggers of old wrote it (ffmpeg writes none without ID3v2), with
// a v1.1 track.
std::string v1_tag(const std::string& title, const std::string& album) {
    return "/usr/bin/python3 -c \"import sys; f = open(sys.argv[1], 'ab'); field = lambda t, n: t.encode('latin-1').ljust(n, b'\\0'); "
           "f.write(b'TAG' + field('" + title + "', 30) + field('Ana', 30) + field('" + album +
           "', 30) + b'1999' + field('', 28) + b'\\0\\x05\\xff')\" ";
}
const std::string wav_id3 = mutagen + "f = mutagen.wave.WAVE(sys.argv[1]); f.add_tags(); f.tags.add(m.TIT2(encoding=1, text='" +
                            wide_text + "')); f.tags.add(m.TPE1(encoding=3, text='東京')); f.save()\" ";

struct Row {
    const char* name;
    std::string make;  // the ffmpeg arguments that make it, or a command after it ("&& ... FILE")
    std::string then;  // a command run on the file after ffmpeg, or ""
    double tolerance;  // seconds, or a fraction of the length when below 0
    bool adts;         // ADTS, which TagLib does not read and whose length ffprobe only guesses
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Row rows[] = {
    {"cbr.mp3", short_tone + tags + " -id3v2_version 4 -c:a libmp3lame -b:a 32k", "", 0.5, false},
    {"cbr_no_xing.mp3", long_tone + tags + " -ar 22050 -ac 1 -id3v2_version 3 -write_xing 0 -c:a libmp3lame -b:a 16k", "", -0.02, false},
    {"cbr_short_no_xing.mp3", short_tone + ascii_tags + " -id3v2_version 3 -write_xing 0 -c:a libmp3lame -b:a 64k", "", -0.02, false},
    {"vbr.mp3", long_tone + tags + " -ar 8000 -ac 1 -c:a libmp3lame -q:a 9", "", 0.5, false},
    {"v24_latin1.mp3", short_tone + "-id3v2_version 0 -c:a libmp3lame -b:a 32k", v24_latin1, 0.5, false},
    {"v1.mp3", short_tone + "-id3v2_version 0 -c:a libmp3lame -b:a 32k", v1_tag("Morning Tide", "Low Water"), 0.5, false},
    {"v1_latin1.mp3", short_tone + "-id3v2_version 0 -c:a libmp3lame -b:a 32k", v1_tag("Ça ira", "Été"), 0.5, false},
    {"short.flac", short_tone + tags, "", 0.5, false},
    {"two_artists.flac", long_tone + tags + " -ar 8000 -ac 1", two_artists, 0.5, false},
    {"short.ogg", short_tone + tags + " -c:a libvorbis -q:a 0", "", 0.5, false},
    {"long.ogg", long_tone + tags + " -ar 8000 -ac 1 -c:a libvorbis -q:a 0", "", 0.5, false},
    {"short.opus", short_tone + tags + " -c:a libopus -b:a 16k", "", 0.5, false},
    {"long.opus", long_tone + tags + " -ac 1 -c:a libopus -b:a 6k -compression_level 0", "", 0.5, false},
    {"short.m4a", short_tone + tags + " -c:a aac -b:a 32k", "", 0.5, false},
    {"long.m4a", long_tone + tags + " -ar 8000 -ac 1 -c:a aac -b:a 8k -movflags +faststart", "", 0.5, false},
    {"info.wav", short_tone + ascii_tags + " -ar 8000", "", 0.5, false},
    {"id3.wav", short_tone + "-ar 8000", wav_id3, 0.5, false},
    {"short.wma", short_tone + tags + " -c:a wmav2 -b:a 32k", "", 0.5, false},
    {"long.wma", long_tone + tags + " -ar 22050 -ac 1 -c:a wmav2 -b:a 24k", "", 0.5, false},
    {"long.aac", long_tone + "-ar 8000 -ac 1 -c:a aac -b:a 8k -f adts", "", -0.02, true},
};

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string joined(const TagLib::PropertyMap& properties, const char* key) {
    std::string out;
    const auto found = properties.find(key);
    if (found == properties.end()) return out;
    for (const TagLib::String& value : found->second) {
        const std::string text = value.to8Bit(true);
        if (text.empty()) continue;
        out += (out.empty() ? "" : "; ") + text;
    }
    return out;
}

class SongFactsOracle : public ::testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::path(::testing::TempDir()) / ("song_facts_oracle_" + std::to_string(getpid())));
        fs::create_directories(*dir_);
        // Two at a time, as the machine has two cores: one line a file for xargs.
        std::string commands;
        for (const Row& row : rows) {
            const std::string file = "'" + (*dir_ / row.name).string() + "'";
            commands += "ffmpeg -nostdin -v error -y " + row.make + " " + file + (row.then.empty() ? "" : " && " + row.then + file) + "\n";
        }
        const std::string list = (*dir_ / "make.txt").string();
        std::ofstream(list) << commands;
        ASSERT_EQ(std::system(("xargs -P 2 -d '\\n' -n 1 bash -c < '" + list + "'").c_str()), 0);
        for (const Row& row : rows) ASSERT_TRUE(fs::file_size(*dir_ / row.name) > 0) << row.name;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    static fs::path* dir_;
};

fs::path* SongFactsOracle::dir_ = nullptr;

TEST_P(SongFactsOracle, LengthAgreesWithFfprobeAndTextWithTagLib) {
    const Row& row = GetParam();
    const std::string file = (*dir_ / row.name).string();
    // Legacy text reads in the user's locale's encoding: here a western one, as TagLib reads
    // ID3v1 as Latin-1.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    const SongFacts facts = song_facts(file, row.name);

    double probed = std::atof(output_of("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "'").c_str());
    if (row.adts) {
        // ADTS: ffprobe's length is its own guess from the first frames' rate; the frames that
        // it counts, of 1024 samples each, tell the real one.
        const std::string counted =
            output_of("ffprobe -v error -count_packets -show_entries stream=nb_read_packets,sample_rate -of csv=p=0 '" + file + "'");
        probed = std::atof(counted.substr(counted.find(',') + 1).c_str()) * 1024 / std::atof(counted.c_str());
    }
    ASSERT_GT(probed, 1.0);
    const double tolerance = row.tolerance < 0 ? -row.tolerance * probed : row.tolerance;
    EXPECT_EQ(facts.length_from, FactSource::audio);
    EXPECT_NEAR(facts.length_ms / 1000.0, probed, tolerance);
    std::printf("%-22s length %9.3f s, ffprobe %9.3f s, off by %6.3f s\n", row.name, facts.length_ms / 1000.0, probed,
                std::fabs(facts.length_ms / 1000.0 - probed));

    if (row.adts) return;
    TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Fast);
    ASSERT_FALSE(ref.isNull());
    const TagLib::PropertyMap properties = ref.file()->properties();
    const auto tag_text = [](const FactText& fact) { return fact.from == FactSource::tag ? fact.text : std::string(); };
    EXPECT_EQ(tag_text(facts.title), joined(properties, "TITLE"));
    EXPECT_EQ(tag_text(facts.artist), joined(properties, "ARTIST"));
    EXPECT_EQ(tag_text(facts.album), joined(properties, "ALBUM"));
    EXPECT_EQ(tag_text(facts.album_artist), joined(properties, "ALBUMARTIST"));
    const std::string track = joined(properties, "TRACKNUMBER");
    EXPECT_EQ(facts.track_from == FactSource::tag ? facts.track : 0u, static_cast<unsigned>(std::atoi(track.c_str())));
    // The oracle read the tags too: no row agrees by both finding nothing.
    EXPECT_FALSE(joined(properties, "TITLE").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SongFactsOracle, ::testing::ValuesIn(rows), [](const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
});

}  // namespace
