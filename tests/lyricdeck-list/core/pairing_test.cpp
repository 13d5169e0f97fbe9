// Which lyrics file each media file gets, from names alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "name_key.h"
#include "pairing.h"
#include "song_names.h"

namespace {

// Names as Windows compares them, in ASCII: enough for the rules of pairing.
std::string folded_key(std::string_view name) {
    // Each char is folded on its own, with no decoding of multi-byte sequences.
    std::string out(name);
    for (char& c : out) c = fold_ascii(c);
    return out;
}

// The key for case-sensitive systems is the name unchanged, so "Song" and "song" never meet.
std::string exact_key(std::string_view name) { return std::string(name); }

// One folder of names, with the lyrics name and flag expected for its first file. When has_lyrics
// is false, lyrics holds the name the file would have.
struct PairCase {
    const char* name;
    std::vector<std::string> files;  // all in one folder; the first is the media file
    bool fold_case;
    std::string lyrics;
    bool has_lyrics;
};

class Pairing : public testing::TestWithParam<PairCase> {};

TEST_P(Pairing, GivesTheMediaFileItsLyrics) {
    const PairCase& c = GetParam();
    std::vector<FoundFile> found;
    // Every file is placed in folder "sub", so the song must carry that folder back.
    for (const std::string& f : c.files) found.push_back({{"sub"}, f});
    const std::vector<Song> songs = pair_songs(found, c.fold_case ? folded_key : exact_key);
    ASSERT_FALSE(songs.empty());
    EXPECT_EQ(songs[0].folder, std::vector<std::string>{"sub"});
    EXPECT_EQ(songs[0].media, c.files[0]);
    EXPECT_EQ(songs[0].lyrics, c.lyrics);
    EXPECT_EQ(songs[0].has_lyrics, c.has_lyrics);
}

// An exact stem match such as song.lrc beats the whole name plus .lrc. Within one rule, exact case
// beats other case. Without any match the song still gets its stem plus .lrc.
INSTANTIATE_TEST_SUITE_P(Names, Pairing, testing::Values(
    PairCase{"Stem", {"song.mp3", "song.lrc"}, false, "song.lrc", true},
    PairCase{"StemUpperCaseExtension", {"song.FLAC", "song.LRC"}, false, "song.LRC", true},
    PairCase{"WholeName", {"song.mp3", "song.mp3.lrc"}, false, "song.mp3.lrc", true},
    PairCase{"WholeNameMixedCase", {"song.Ogg", "song.ogg.Lrc"}, false, "song.ogg.Lrc", true},
    PairCase{"WholeNameExactBeatsOtherCase", {"song.Ogg", "song.ogg.lrc", "song.Ogg.lrc"}, false, "song.Ogg.lrc", true},
    PairCase{"StemBeatsWholeName", {"song.mp3", "song.mp3.lrc", "song.lrc"}, false, "song.lrc", true},
    PairCase{"ExactExtensionBeatsOtherCase", {"song.mp3", "song.LRC", "song.lrc"}, false, "song.lrc", true},
    PairCase{"DotsInsideTheName", {"a.b.wav", "a.b.lrc", "a.lrc"}, false, "a.b.lrc", true},
    PairCase{"NonAscii", {"\xE6\x9C\x88.m4a", "\xE6\x9C\x88.lrc"}, false, "\xE6\x9C\x88.lrc", true},
    PairCase{"NameCaseCountsOnLinux", {"Song.mp3", "song.lrc"}, false, "Song.lrc", false},
    PairCase{"NameCaseIgnoredOnWindows", {"Song.mp3", "song.lrc"}, true, "song.lrc", true},
    PairCase{"WholeNameExtensionCaseIgnoredOnLinux", {"a.b.MP3", "a.b.mp3.LRC", "a.lrc"}, false, "a.b.mp3.LRC", true},
    PairCase{"NoLyricsGetsItsWouldBeName", {"song.wma", "other.lrc", "song.txt"}, false, "song.lrc", false}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(Pairing, LooksForLyricsOnlyInTheMediaFilesOwnFolder) {
    // Lyrics in folder b or at the top are ignored for media in folder a, even with the same name.
    const std::vector<Song> songs = pair_songs({{{"a"}, "song.mp3"}, {{"b"}, "song.lrc"}, {{}, "song.lrc"}}, exact_key);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_FALSE(songs[0].has_lyrics);
}

TEST(Pairing, MakesASongOfEachMediaFileOnly) {
    // Only media extensions, in any case, make songs; the bare ".mp3" makes none.
    const std::vector<Song> songs =
        pair_songs({{{}, "a.mp3"}, {{}, "a.lrc"}, {{}, "cover.jpg"}, {{}, ".mp3"}, {{}, "b.Opus"}, {{}, "c.aac"}}, exact_key);
    std::vector<std::string> media;
    for (const Song& s : songs) media.push_back(s.media);
    EXPECT_EQ(media, (std::vector<std::string>{"a.mp3", "b.Opus", "c.aac"}));
}

// Mac copies carry names in form D; the system's key meets them with the form C spelling.
TEST(Pairing, NormalisedNamesPairAcrossForms) {
    // Both strings spell the same word, but their bytes differ, so only a normalising key can pair
    // them.
    const std::string nfd = "e\xCC\x81te\xCC\x81";  // "été" as e + combining acute
    const std::string nfc = "\xC3\xA9t\xC3\xA9";
    // The test runs both ways round. The lyrics name returned is the file's own spelling, not its
    // key.
    for (const auto& [media, lyrics] : {std::pair{nfd, nfc}, std::pair{nfc, nfd}}) {
        const std::vector<Song> songs = pair_songs({{{}, media + ".mp3"}, {{}, lyrics + ".lrc"}}, name_key);
        ASSERT_EQ(songs.size(), 1u);
        EXPECT_TRUE(songs[0].has_lyrics);
        EXPECT_EQ(songs[0].lyrics, lyrics + ".lrc");
    }
}

}  // namespace
