// Which lyrics file each media file gets, from names alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pairing.h"
#include "song_names.h"

namespace {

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
    for (const std::string& f : c.files) found.push_back({{"sub"}, f});
    const std::vector<Song> songs = pair_songs(found, c.fold_case);
    ASSERT_FALSE(songs.empty());
    EXPECT_EQ(songs[0].folder, std::vector<std::string>{"sub"});
    EXPECT_EQ(songs[0].media, c.files[0]);
    EXPECT_EQ(songs[0].lyrics, c.lyrics);
    EXPECT_EQ(songs[0].has_lyrics, c.has_lyrics);
}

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
    PairCase{"NoLyricsGetsItsWouldBeName", {"song.wma", "other.lrc", "song.txt"}, false, "song.lrc", false}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(Pairing, LooksForLyricsOnlyInTheMediaFilesOwnFolder) {
    const std::vector<Song> songs = pair_songs({{{"a"}, "song.mp3"}, {{"b"}, "song.lrc"}, {{}, "song.lrc"}}, false);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_FALSE(songs[0].has_lyrics);
}

TEST(Pairing, MakesASongOfEachMediaFileOnly) {
    const std::vector<Song> songs =
        pair_songs({{{}, "a.mp3"}, {{}, "a.lrc"}, {{}, "cover.jpg"}, {{}, ".mp3"}, {{}, "b.Opus"}, {{}, "c.aac"}}, false);
    std::vector<std::string> media;
    for (const Song& s : songs) media.push_back(s.media);
    EXPECT_EQ(media, (std::vector<std::string>{"a.mp3", "b.Opus", "c.aac"}));
}

}  // namespace
