// Lyrics read from songs' tags: each container, each ID3 encoding and frame form, and the tags
// that lie, built byte by byte.
#include <gmock/gmock.h>

#include <cctype>

#include "fake_test.h"
#include "files/lyrics.h"
#include "files/tag_lyrics.h"
#include "tag_fixtures.h"

namespace {

using namespace tag_fixtures;
using Lines = std::vector<std::pair<long long, std::string>>;

const std::string lrc = "[ti:Harbour]\n[00:02.50]Lanterns on the water\n[00:01.00]Morning rain\n";
const Lines lrc_lines = {{1000, "Morning rain"}, {2500, "Lanterns on the water"}};
const std::string accented = "[00:01.00]Caf\xC3\xA9 au lait\n[00:02.00]D\xC3\xA9j\xC3\xA0 vu\n";
const Lines accented_lines = {{1000, "Caf\xC3\xA9 au lait"}, {2000, "D\xC3\xA9j\xC3\xA0 vu"}};
const std::string wide = "[00:01.00]\xE6\x9C\x88\xE4\xBA\xAE \xF0\x9F\x8C\x99\n";
const Lines wide_lines = {{1000, "\xE6\x9C\x88\xE4\xBA\xAE \xF0\x9F\x8C\x99"}};

std::string mp3_audio() { return std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\0'); }

std::string id3(int version, const std::string& frames, unsigned char flags = 0) {
    return id3_tag(version, frames + std::string(64, '\0'), flags) + mp3_audio();
}

std::string uslt(int version, Encoding e, const std::string& text) {
    return id3_frame(version, version == 2 ? "ULT" : "USLT", uslt_body(e, text, "words"));
}

const std::vector<std::pair<std::uint32_t, std::string>> synced = {{1234, "First light"}, {65010, "Second wind"}};
const Lines synced_lines = {{1234, "First light"}, {65010, "Second wind"}};

std::string vorbis_packets_file(bool opus, const std::vector<std::string>& fields) {
    const std::string head = opus ? "OpusHead" + std::string(11, '\x01') : "\x01vorbis" + std::string(23, '\x01');
    const std::string tags = (opus ? "OpusTags" : "\x03vorbis") + vorbis_comment(fields) + (opus ? "" : "\x01");
    return ogg({head, tags, std::string(300, '\x07')}, 3);
}

struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string sylt(const std::vector<std::pair<std::uint32_t, std::string>>& entries) {
    return id3_frame(4, "SYLT", sylt_body(utf8, entries));
}

std::string repeated(const std::string& frame, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += frame;
    return out;
}

// A tag of a timed USLT and padding, `size` bytes after its header.
std::string padded_tag(std::size_t size) {
    const std::string frame = uslt(4, utf8, lrc);
    return id3_tag(4, frame + std::string(size - frame.size(), '\0')) + mp3_audio();
}

// Many entries out of order, two under each stamp, with the lines they make.
std::pair<std::string, Lines> shuffled_sylt() {
    std::vector<std::pair<std::uint32_t, std::string>> entries;
    Lines expected;
    for (std::uint32_t i = 0; i < 3000; ++i) entries.emplace_back((2999 - i) / 2 * 10, "line " + std::to_string(i));
    for (std::uint32_t i = 0; i < 3000; ++i) expected.emplace_back(i / 2 * 10, "line " + std::to_string(i % 2 ? 3000 - i : 2998 - i));
    return {id3(4, sylt(entries)), expected};
}

std::vector<Case> cases() {
    const std::string empty_frames = repeated(id3_frame(4, "TXXX", ""), 4095);
    const auto [shuffled, shuffled_lines] = shuffled_sylt();
    const std::string frame_too_large = "USLT" + syncsafe(5000) + be(0, 2) + uslt_body(utf8, lrc);
    const std::string v23_extended = be(6, 4) + std::string(6, '\0');
    const std::string v24_extended = syncsafe(6) + std::string("\x01\x00", 2);
    const std::string v24_footer_tag = id3_tag(4, uslt(4, utf8, lrc), 0x10) + std::string("3DI\x04\x00\x10", 6) + syncsafe(0);
    return {
        {"v2.3 USLT in Latin-1", id3(3, uslt(3, latin1, accented)), accented_lines},
        {"v2.3 USLT in UTF-16 with a mark", id3(3, uslt(3, utf16_bom, wide)), wide_lines},
        {"v2.4 USLT in UTF-16BE", id3(4, uslt(4, utf16be, wide)), wide_lines},
        {"v2.4 USLT in UTF-8", id3(4, uslt(4, utf8, lrc)), lrc_lines},
        {"v2.2 ULT", id3(2, uslt(2, latin1, lrc)), lrc_lines},
        {"v2.4 SYLT in ms", id3(4, id3_frame(4, "SYLT", sylt_body(utf8, synced))), synced_lines},
        {"v2.3 SYLT in UTF-16", id3(3, id3_frame(3, "SYLT", sylt_body(utf16_bom, synced))), synced_lines},
        {"v2.2 SLT", id3(2, id3_frame(2, "SLT", sylt_body(latin1, synced))), synced_lines},
        {"SYLT syllables joined on their lines",
         id3(4, id3_frame(4, "SYLT", sylt_body(utf8, {{500, "\nSing"}, {800, "ing slow"}, {3000, "\nRest"}}))),
         {{500, "Singing slow"}, {3000, "Rest"}}},
        {"SYLT before USLT in one tag",
         id3(4, uslt(4, utf8, lrc) + id3_frame(4, "SYLT", sylt_body(utf8, synced))), synced_lines},
        {"SYLT in MPEG frames leaves USLT",
         id3(4, id3_frame(4, "SYLT", sylt_body(utf8, synced, 1)) + uslt(4, utf8, lrc)), lrc_lines},
        {"untimed USLT, then a timed one", id3(4, uslt(4, utf8, "Just words\nno times\n") + uslt(4, utf8, lrc)), lrc_lines},
        {"many untimed USLT, then a timed one", id3(4, repeated(uslt(4, utf8, "Just words\n[ti:Harbour]\n[00:01]\n"), 3000) + uslt(4, utf8, lrc)), lrc_lines},
        {"first timed USLT counts", id3(4, uslt(4, utf8, lrc) + uslt(4, utf8, accented)), lrc_lines},
        {"SYLT syllables before the first line start join it",
         id3(4, sylt({{500, "Sing"}, {800, "ing"}, {3000, "\nRest"}, {3500, " on"}})), {{500, "Singing"}, {3000, "Rest on"}}},
        {"SYLT line ends inside a line become spaces, empty lines dropped",
         id3(4, sylt({{100, "\r\n"}, {200, "one\r\ntwo\n"}, {300, "\n"}, {400, "\nthree"}})), {{100, "one  two"}, {400, "three"}}},
        {"SYLT entries out of order, each a line", id3(4, sylt({{3000, "b"}, {1000, "a"}, {1000, "c"}, {2000, ""}})),
         {{1000, "a"}, {1000, "c"}, {3000, "b"}}},
        {"many SYLT entries out of order", shuffled, shuffled_lines},
        {"SYLT without lines leaves the USLT", id3(4, sylt({{100, ""}, {200, "\r\n"}}) + uslt(4, utf8, lrc)), lrc_lines},
        {"first SYLT with lines counts", id3(4, sylt({{100, ""}}) + sylt(synced) + sylt({{5, "Other"}})), synced_lines},
        {"frames up to the cap are read", id3(4, empty_frames + uslt(4, utf8, lrc)), lrc_lines},
        {"no frame past the cap is read", id3(4, empty_frames + id3_frame(4, "TXXX", "") + uslt(4, utf8, lrc)), {}},
        {"tag of 16 MiB", padded_tag(tag_read_cap), lrc_lines},
        {"tag over 16 MiB", padded_tag(tag_read_cap + 1), {}},
        {"tag over 16 MiB of a picture", id3(4, id3_frame(4, "APIC", std::string(20u << 20, 'p')) + uslt(4, utf8, lrc)), {}},
        {"v2.3 unsynchronised tag",
         id3_tag(3, unsynchronised(uslt(3, latin1, "[00:01.00]\xC3\xBF\xC3\xBF end\n")), 0x80) + mp3_audio(),
         {{1000, "\xC3\xBF\xC3\xBF end"}}},
        {"v2.4 unsynchronised frame",
         id3(4, id3_frame(4, "USLT", unsynchronised(uslt_body(latin1, "[00:01.00]\xC3\xBF\xC3\xBF\n")), 0x0002)),
         {{1000, "\xC3\xBF\xC3\xBF"}}},
        {"v2.3 extended header", id3(3, v23_extended + uslt(3, utf8, lrc), 0x40), lrc_lines},
        {"v2.4 extended header", id3(4, v24_extended + uslt(4, utf8, lrc), 0x40), lrc_lines},
        {"v2.4 footer", v24_footer_tag + mp3_audio(), lrc_lines},
        {"v2.3 compressed frame skipped", id3(3, id3_frame(3, "USLT", uslt_body(utf8, lrc), 0x0080)), {}},
        {"other frames passed over",
         id3(4, id3_frame(4, "TIT2", "\x03Harbour") + id3_frame(4, "APIC", std::string(5000, 'p')) + uslt(4, utf8, lrc)),
         lrc_lines},
        {"untimed text only", id3(4, uslt(4, utf8, "Morning rain\nLanterns\n")), {}},
        {"tag cut off by the end of the file", id3(4, uslt(4, utf8, lrc)).substr(0, 40), {}},
        {"frame larger than its tag", id3_tag(4, frame_too_large), {}},
        {"tag size with a top bit set", std::string("ID3\x04\x00\x00\x80\x00\x00\x10", 10) + uslt(4, utf8, lrc), {}},
        {"WAV id3 chunk after others",
         wav(riff_chunk("fmt ", std::string(16, '\x01')) + riff_chunk("LIST", "odd") + riff_chunk("data", std::string(801, '\0')) +
             riff_chunk("id3 ", id3_tag(3, uslt(3, utf16_bom, lrc)))),
         lrc_lines},
        {"WAV chunk longer than the file",
         wav(riff_chunk("fmt ", std::string(16, '\x01')) + "data" + le32(0x7FFFFFFF) + riff_chunk("id3 ", id3_tag(3, uslt(3, utf8, lrc)))),
         {}},
        {"FLAC LYRICS", flac({{1, std::string(20, '\0')}, {4, vorbis_comment({"TITLE=Harbour", "LYRICS=" + lrc})}}), lrc_lines},
        {"FLAC untimed LYRICS, then UNSYNCEDLYRICS",
         flac({{4, vorbis_comment({"UNSYNCEDLYRICS=" + accented, "lyrics=words only"})}}), accented_lines},
        {"FLAC comment longer than its block",
         flac({{4, le32(0) + le32(1000) + le32(5000) + "LYRICS=" + lrc}}), {}},
        {"FLAC block longer than the file", "fLaC\x84\x7F\xFF\xFF" + vorbis_comment({"LYRICS=" + lrc}), {}},
        {"Ogg Vorbis comment across pages", vorbis_packets_file(false, {"LYRICS=" + lrc, "ARTIST=" + std::string(900, 'a')}), lrc_lines},
        {"Ogg Opus comment", vorbis_packets_file(true, {"UNSYNCEDLYRICS=" + lrc}), lrc_lines},
        {"Ogg stream cut inside its comment", vorbis_packets_file(true, {"LYRICS=" + lrc}).substr(0, 120), {}},
        {"M4A, moov first", m4a(lrc, false), lrc_lines},
        {"M4A, moov after the media", m4a(lrc, true), lrc_lines},
        {"M4A lines ended by CR alone", m4a("[00:01.00]Morning rain\r[00:02.50]Lanterns on the water\r", true), {{1000, "Morning rain"}, {2500, "Lanterns on the water"}}},
        {"M4A box larger than the file", mp4_box("ftyp", "M4A ") + be(0xFFFFFF, 4) + "moov" + mp4_box("udta", ""), {}},
    };
}

Lines lines_of(const std::vector<linelrc>& lines) {
    Lines out;
    for (const linelrc& line : lines) out.emplace_back(line.t.tot, line.word);
    return out;
}

class TagLyricsCase : public ::testing::TestWithParam<Case> {};

TEST_P(TagLyricsCase, GivesTheTimedLines) {
    TagBytes in(GetParam().bytes);
    EXPECT_EQ(lines_of(tag_lyric_lines(in)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Containers, TagLyricsCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

class TagLyricsFile : public FakeTest {};

TEST_F(TagLyricsFile, ASongNamedAsLyricsGivesItsTaggedLinesAndATextFileReadsAsText) {
    write_file("song.mp3", id3(4, uslt(4, utf8, lrc)));
    write_file("words.lrc", "[ti:ID3]\n[00:04.00]plain\n");
    LRC song;
    song.now = 3;
    song.read("song.mp3");
    EXPECT_EQ(song.pos, "song.mp3");
    EXPECT_EQ(lines_of(song.s), lrc_lines);
    EXPECT_EQ(song.now, 3);
    EXPECT_FALSE(lyrics_from_tags("words.lrc"));
    LRC text;
    text.read("words.lrc");
    EXPECT_EQ(lines_of(text.s), (Lines{{4000, "plain"}}));
}

}  // namespace
