// Song facts from the way files are named, and the texts that stand in for a missing fact.
#include <gmock/gmock.h>

#include "facts_text.h"
#include "files/song_facts.h"

namespace {

// A path and the text facts_text must give after facts_from_name; an empty expected text means no
// fact was taken from the name.
struct NameCase {
    const char* path;
    const char* expected;
};

// Prints only the path, so a failing case is named by it.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.path; }

class NameFacts : public ::testing::TestWithParam<NameCase> {};

// A fresh SongFacts holds no facts, so the text shows only what the name adds, each fact marked
// (name).
TEST_P(NameFacts, GivesTheFactsTheNameHolds) {
    SongFacts facts;
    facts_from_name(facts, GetParam().path);
    EXPECT_EQ(facts_text(facts), GetParam().expected);
}

// The name 'Artist - Title' splits at the first ' - ', so a later one stays in the title. Folders
// give artist and album, either as two levels or as one 'Artist - Album' folder, split by / or \\.
// A track number ends in a space, '. ', ' - ' or '-'. A file name of only an extension is kept as
// the title.
INSTANTIATE_TEST_SUITE_P(
    Paths, NameFacts,
    ::testing::Values(
        NameCase{"Harbour Lights - Morning Tide.mp3", "title=Morning Tide (name) | artist=Harbour Lights (name)"},
        NameCase{"music/Harbour Lights - Morning Tide - Live.flac", "title=Morning Tide - Live (name) | artist=Harbour Lights (name)"},
        NameCase{"Harbour Lights/Low Water/07 - Morning Tide.mp3",
                 "title=Morning Tide (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=7 (name)"},
        NameCase{"Harbour Lights/Low Water/07 Morning Tide.ogg",
                 "title=Morning Tide (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=7 (name)"},
        NameCase{"Harbour Lights/Low Water/03. Ebb.m4a", "title=Ebb (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=3 (name)"},
        NameCase{"Harbour Lights/Low Water/12-Ebb.wav", "title=Ebb (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=12 (name)"},
        NameCase{"/home/ana/Harbour Lights - Low Water/07 Morning Tide.mp3",
                 "title=Morning Tide (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=7 (name)"},
        NameCase{"Harbour Lights - Low Water\\07 Morning Tide.mp3",
                 "title=Morning Tide (name) | artist=Harbour Lights (name) | album=Low Water (name) | track=7 (name)"},
        // A track number alone says nothing of the folders: the list's own folder is no album.
        NameCase{"07 Morning Tide.mp3", "title=Morning Tide (name) | track=7 (name)"},
        NameCase{"C:/07 Morning Tide.mp3", "title=Morning Tide (name) | track=7 (name)"},
        NameCase{"Morning Tide.opus", "title=Morning Tide (name)"},
        NameCase{"東京/Ça ira — 東京.mp3", "title=Ça ira — 東京 (name)"},
        // Four digits are a year, not a track.
        NameCase{"1984.mp3", "title=1984 (name)"},
        NameCase{"Unknown Artist/Unknown Album/Track 7.mp3", ""},
        NameCase{"Unknown Artist/Unknown Album/01 Audio Track.wav", "track=1 (name)"},
        NameCase{"Unknown Artist - Morning Tide.mp3", "title=Morning Tide (name)"},
        NameCase{".mp3", "title=.mp3 (name)"},
        NameCase{"", ""}));

// Facts already from tags, here the title and the track, are kept; the name fills only the artist
// and the album.
TEST(NameFacts, FillOnlyWhatTheTagsLack) {
    SongFacts facts;
    facts.title = {"Tide", FactSource::tag};
    facts.track = 2;
    facts.track_from = FactSource::tag;
    facts_from_name(facts, "Harbour Lights/Low Water/07 Morning Tide.mp3");
    EXPECT_EQ(facts_text(facts), "title=Tide (tag) | artist=Harbour Lights (name) | album=Low Water (name) | track=2 (tag)");
}

// Blank text, and Unknown, Track, Audio Track or Untitled in any case, with padding or a number,
// count as placeholders; text that only starts with such a word, such as Unknown Pleasures or
// Track 7 Remix, is real.
TEST(Placeholder, TellsTextsThatStandInForAFact) {
    for (const char* text : {"", "   ", "\t", "Unknown Artist", "unknown album", "UNKNOWN", "Track 7", "Track07", "track",
                             "Audio Track", "Audio Track 03", "Untitled", "<unknown>", "  Unknown Title  "}) {
        EXPECT_TRUE(is_placeholder(text)) << '"' << text << '"';
    }
    for (const char* text : {"Unknown Pleasures", "Trackmania", "Track 7 Remix", "7", "Tide", "Audio", "Ça ira"}) {
        EXPECT_FALSE(is_placeholder(text)) << '"' << text << '"';
    }
}

}  // namespace
