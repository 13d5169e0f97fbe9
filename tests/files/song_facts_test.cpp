// Song facts read from each container's tags and stream headers, built byte by byte, and the
// tags that lie or are cut off.
#include <gmock/gmock.h>

#include "counted_tag_bytes.h"
#include "facts_text.h"
#include "fake_test.h"
#include "files/song_facts.h"
#include "tag_fixtures.h"

namespace {

using namespace tag_fixtures;

std::string le(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
}

// STREAMINFO: block sizes, frame sizes, then 20 bits of rate, 3 of channels, 5 of bits a
// sample and 36 of samples.
std::string stream_info(std::uint64_t rate, std::uint64_t samples) {
    const std::uint64_t packed = rate << 44 | std::uint64_t{1} << 41 | std::uint64_t{15} << 36 | samples;
    return std::string(10, '\0') + be(packed, 8) + std::string(16, '\0');
}

std::string flac_file(std::uint64_t rate, std::uint64_t samples, const std::vector<std::string>& comments) {
    std::string out = flac({{4, vorbis_comment(comments)}, {1, std::string(64, '\0')}});
    return out.replace(8, 34, stream_info(rate, samples)) + std::string(2000, '\x11');
}

std::string vorbis_head(std::uint32_t rate) { return "\x01vorbis" + le(0, 4) + "\x02" + le(rate, 4) + std::string(14, '\0'); }
std::string opus_head(std::uint16_t pre_skip) { return "OpusHead\x01\x02" + le(pre_skip, 2) + le(48000, 4) + std::string(3, '\0'); }

std::string ogg_file(const std::string& head, const std::string& tags, std::uint64_t last_granule, std::size_t audio = 300) {
    return ogg({head, tags, std::string(audio, '\x07')}, 3, last_granule);
}

std::string data_box(int type, const std::string& value) { return mp4_box("data", be(type, 4) + be(0, 4) + value); }

std::string m4a_file(const std::string& items, const std::string& mvhd, bool moov_last, const std::string& traks = "") {
    const std::string meta = mp4_box("meta", std::string(4, '\0') + mp4_box("hdlr", std::string(25, '\0')) + mp4_box("ilst", items));
    const std::string moov = mp4_box("moov", mvhd + traks + mp4_box("udta", meta));
    const std::string ftyp = mp4_box("ftyp", "M4A " + be(0, 4) + "M4A isom");
    const std::string mdat = mp4_box("mdat", std::string(3000, '\x55'));
    return moov_last ? ftyp + mdat + moov : ftyp + moov + mdat;
}

std::string mvhd_v0(std::uint32_t scale, std::uint32_t duration) {
    return mp4_box("mvhd", be(0, 4) + be(0, 8) + be(scale, 4) + be(duration, 4) + std::string(80, '\0'));
}
std::string mvhd_v1(std::uint32_t scale, std::uint64_t duration) {
    return mp4_box("mvhd", be(0x01000000, 4) + std::string(16, '\0') + be(scale, 4) + be(duration, 8) + std::string(80, '\0'));
}
std::string sound_trak(std::uint32_t scale, std::uint32_t duration) {
    const std::string hdlr = mp4_box("hdlr", be(0, 8) + "soun" + std::string(13, '\0'));
    const std::string mdhd = mp4_box("mdhd", std::string(12, '\0') + be(scale, 4) + be(duration, 4) + be(0, 4));
    return mp4_box("trak", mp4_box("tkhd", std::string(84, '\0')) + mp4_box("mdia", mdhd + hdlr));
}

std::string text_item(const std::string& type, const std::string& text) { return mp4_box(type, data_box(1, text)); }

std::string info_field(const std::string& id, const std::string& text) { return riff_chunk(id, text + std::string(1, '\0')); }

std::string wav_file(const std::string& info, std::uint32_t byte_rate, std::uint32_t data_size, const std::string& extra = "") {
    const std::string fmt = le(1, 2) + le(2, 2) + le(byte_rate / 4, 4) + le(byte_rate, 4) + le(4, 2) + le(16, 2);
    return wav(riff_chunk("fmt ", fmt) + riff_chunk("data", std::string(data_size, '\0')) + extra +
               (info.empty() ? "" : riff_chunk("LIST", "INFO" + info)));
}

// ASF: GUIDs as the files store them.
const std::string asf_header_guid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const std::string asf_file_properties_guid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const std::string asf_content_guid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const std::string asf_extended_guid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);

std::string asf_object(const std::string& guid, const std::string& body) { return guid + le(24 + body.size(), 8) + body; }
std::string wide(const std::string& utf8_text) { return utf16(utf8_text, false) + std::string(2, '\0'); }

std::string asf_file(const std::string& title, const std::string& author,
                     const std::vector<std::tuple<std::string, int, std::string>>& descriptors, std::uint64_t duration_100ns,
                     std::uint64_t preroll_ms) {
    const std::string properties = asf_object(asf_file_properties_guid, std::string(16 + 8 + 8 + 8, '\0') + le(duration_100ns, 8) +
                                                                            le(duration_100ns, 8) + le(preroll_ms, 8) + std::string(16, '\0'));
    const std::string content = asf_object(asf_content_guid, le(wide(title).size(), 2) + le(wide(author).size(), 2) +
                                                                 std::string(6, '\0') + wide(title) + wide(author));
    std::string list = le(descriptors.size(), 2);
    for (const auto& [name, type, value] : descriptors) {
        list += le(wide(name).size(), 2) + wide(name) + le(type, 2) + le(value.size(), 2) + value;
    }
    const std::string objects = properties + content + asf_object(asf_extended_guid, list);
    return asf_header_guid + le(30 + objects.size(), 8) + le(3, 4) + "\x01\x02" + objects + std::string(500, '\0');
}

// MPEG-1 Layer III frames of 128 kbit/s at 44.1 kHz, joint stereo: 417 bytes, 1152 samples.
const std::string mp3_header("\xFF\xFB\x90\x64", 4);
std::string mp3_frames(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += mp3_header + std::string(413, '\x01');
    return out;
}
// A first frame that holds a Xing (or Info) header after the side information, or VBRI's.
std::string xing_frame(const std::string& id, std::uint32_t frames) {
    return (mp3_header + std::string(32, '\0') + id + be(1, 4) + be(frames, 4)).append(417 - 48, '\0');
}
std::string vbri_frame(std::uint32_t frames) {
    return (mp3_header + std::string(32, '\0') + "VBRI" + be(1, 2) + be(0, 4) + be(0, 4) + be(frames, 4)).append(417 - 54, '\0');
}
std::string text_frame(int version, const std::string& id, Encoding e, const std::string& body) {
    return id3_frame(version, id, std::string(1, static_cast<char>(e)) + body);
}
std::string id3v1(const std::string& title, const std::string& album, char track) {
    const auto field = [](std::string text, std::size_t size) { return text.append(size - text.size(), '\0'); };
    return "TAG" + field(title, 30) + field("", 30) + field(album, 30) + "1999" + field("", 28) + std::string{'\0', track, '\x0C'};
}
std::string ape_tag(std::size_t items_bytes) {
    const std::string footer = "APETAGEX" + le(2000, 4) + le(items_bytes + 32, 4) + le(1, 4) + le(0x80000000u, 4) + std::string(8, '\0');
    return footer + std::string(items_bytes, 'i') + footer;
}

struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string tide = "title=Morning Tide (tag)";

std::vector<Case> cases() {
    const std::vector<std::string> comments = {"TITLE=Morning Tide", "artist=Harbour Lights", "ARTIST=Ça ira — 東京", "ALBUM=Low Water",
                                               "ALBUMARTIST=Various", "TRACKNUMBER=7/12", "LYRICS=[00:01.00]x"};
    const std::string all_comments =
        tide + " | artist=Harbour Lights; Ça ira — 東京 (tag) | album=Low Water (tag) | album artist=Various (tag) | track=7 (tag)";
    const std::string vorbis_tags = "\x03vorbis" + vorbis_comment(comments) + "\x01";
    const std::string opus_tags = "OpusTags" + vorbis_comment(comments);
    const std::string items = text_item("\xA9nam", "Morning Tide") + text_item("\xA9" "ART", "Ça ira — 東京") +
                              text_item("\xA9" "alb", "Low Water") + text_item("aART", "Various") +
                              mp4_box("covr", data_box(13, std::string(5000, '\x01'))) +
                              mp4_box("trkn", data_box(0, be(0, 2) + be(7, 2) + be(12, 2) + be(0, 2)));
    const std::string m4a_facts = tide + " | artist=Ça ira — 東京 (tag) | album=Low Water (tag) | album artist=Various (tag) | track=7 (tag)";
    const std::string info = info_field("INAM", "Morning Tide") + info_field("IART", "Harbour Lights") +
                             info_field("IPRD", "Low Water") + info_field("IPRT", "7");
    const std::string ogg_whole = ogg_file(vorbis_head(44100), vorbis_tags, 44100 * 4, 9000);
    return {
        {"FLAC", flac_file(44100, 44100 * 3 + 22050, comments), all_comments + " | ms=3500 (audio)"},
        {"FLAC with a placeholder and no STREAMINFO rate", flac_file(0, 1000, {"TITLE=Track 3", "ARTIST=  ", "TRACKNUMBER=2"}), "track=2 (tag)"},
        {"FLAC of 2^36-1 samples", flac_file(1, (std::uint64_t{1} << 36) - 1, {}), "ms=68719476735000 (audio)"},
        {"Ogg Vorbis, comments across pages", ogg_file(vorbis_head(48000), vorbis_tags, 96000), all_comments + " | ms=2000 (audio)"},
        {"Ogg Opus less its pre-skip", ogg_file(opus_head(312), opus_tags, 48000 * 5 + 312), all_comments + " | ms=5000 (audio)"},
        {"Ogg whose last page is cut off", ogg_whole.substr(0, ogg_whole.size() - 2), all_comments},
        {"Ogg whose last page lies beyond a short tail", ogg_file(vorbis_head(8000), vorbis_tags, 8000 * 60, 30000),
         all_comments + " | ms=60000 (audio)"},
        {"Ogg of another codec", ogg({"\x7F" "FLAC" + std::string(40, '\0'), vorbis_tags}, 255, 1000), ""},
        {"M4A, moov first", m4a_file(items, mvhd_v0(1000, 183456), false), m4a_facts + " | ms=183456 (audio)"},
        {"M4A, moov last, mvhd version 1", m4a_file(items, mvhd_v1(44100, 44100ull * 200), true), m4a_facts + " | ms=200000 (audio)"},
        {"M4A without a movie length: the sound track's", m4a_file(text_item("\xA9nam", "Morning Tide"), mvhd_v0(600, 0), true,
                                                                    sound_trak(48000, 48000 * 3)),
         tide + " | ms=3000 (audio)"},
        {"WAV with LIST/INFO", wav_file(info, 176400, 176400 * 2), tide + " | artist=Harbour Lights (tag) | album=Low Water (tag) | track=7 (tag) | ms=2000 (audio)"},
        {"WAV in Latin-1", wav_file(info_field("INAM", "Caf\xE9"), 8000, 4000), "title=Café (tag) | ms=500 (audio)"},
        {"WAV whose data size was never written", wav_file("", 8000, 4000).replace(44 - 4, 4, le(0xFFFFFFFF, 4)), "ms=500 (audio)"},
        {"WMA", asf_file("Morning Tide", "Ça ira — 東京",
                         {{"WM/AlbumTitle", 0, wide("Low Water")}, {"WM/AlbumArtist", 0, wide("Various")}, {"WM/Track", 3, le(6, 4)}},
                         31234567, 3000),
         m4a_facts + " | ms=123 (audio)"},
        {"WMA with a text track number over the zero-based one",
         asf_file("Morning Tide", "", {{"WM/Track", 3, le(6, 4)}, {"WM/TrackNumber", 0, wide("9/12")}}, 20000000, 0),
         tide + " | track=9 (tag) | ms=2000 (audio)"},
        {"MP3: ID3v2.3 in UTF-16 and a Xing header",
         id3_tag(3, text_frame(3, "TIT2", utf16_bom, id3_string(utf16_bom, "Ça ira — 東京", false)) +
                        text_frame(3, "TPE1", latin1, "Harbour Lights") + text_frame(3, "TALB", utf16be, id3_string(utf16be, "東京", false)) +
                        text_frame(3, "TPE2", utf8, "Various") + text_frame(3, "TRCK", latin1, "07/12") + std::string(100, '\0')) +
             xing_frame("Xing", 100) + mp3_frames(5),
         "title=Ça ira — 東京 (tag) | artist=Harbour Lights (tag) | album=東京 (tag) | album artist=Various (tag) | track=7 (tag) | ms=2612 (audio)"},
        {"MP3: ID3v2.2", id3_tag(2, text_frame(2, "TT2", latin1, "Caf\xE9") + text_frame(2, "TP1", latin1, "Ana") + text_frame(2, "TRK", latin1, "3")) +
                             mp3_frames(10),
         "title=Café (tag) | artist=Ana (tag) | track=3 (tag) | ms=260 (audio)"},
        {"MP3: a v2.3 tag unsynchronised whole",
         id3_tag(3, unsynchronised(id3_frame(3, "APIC", std::string(300, '\xFF')) + text_frame(3, "TIT2", latin1, "\xFF\xFF end")), 0x80) +
             mp3_frames(3),
         "title=ÿÿ end (tag) | ms=78 (audio)"},
        {"MP3: a picture of 20 MiB before the text frames",
         id3_tag(4, id3_frame(4, "APIC", std::string(20u << 20, 'p')) + text_frame(4, "TIT2", utf8, "Tide") +
                        text_frame(4, "TPE1", utf8, "Ana")) + mp3_frames(3),
         "title=Tide (tag) | artist=Ana (tag) | ms=78 (audio)"},
        {"MP3: ID3v2.4's list of values", id3_tag(4, text_frame(4, "TPE1", utf8, std::string("Ana\0Bo\0Unknown Artist\0", 22))) + mp3_frames(3),
         "artist=Ana; Bo (tag) | ms=78 (audio)"},
        {"MP3: ID3v1 alone, its track, and an APE tag not counted as audio",
         mp3_frames(100) + ape_tag(1000) + id3v1("Caf\xE9 au lait", "Low Water", 5),
         "title=Café au lait (tag) | album=Low Water (tag) | track=5 (tag) | ms=2606 (audio)"},
        {"MP3: ID3v2 first, ID3v1 for what it lacks", id3_tag(4, text_frame(4, "TIT2", utf8, "Tide")) + mp3_frames(3) + id3v1("Ebb", "Low Water", 0),
         "title=Tide (tag) | album=Low Water (tag) | ms=78 (audio)"},
        {"MP3: VBRI header", vbri_frame(100) + mp3_frames(2), "ms=2612 (audio)"},
        {"MP3: an Info header counting no frames: bit rate over bytes", xing_frame("Info", 0) + mp3_frames(9), "ms=260 (audio)"},
        {"MP3: a Xing header claiming 2^32-1 frames", xing_frame("Xing", 0xFFFFFFFFu) + mp3_frames(9), "ms=260 (audio)"},
        {"MP3: padding and junk between the tag and the first frame",
         id3_tag(3, text_frame(3, "TIT2", latin1, "Tide")) + std::string(300, '\0') + "\xFF\x00\xFF" + mp3_frames(10),
         "title=Tide (tag) | ms=260 (audio)"},
        {"MP3: a tag whose size runs past the file: no tag, but frames",
         id3_tag(3, text_frame(3, "TIT2", latin1, "Tide")).replace(6, 4, syncsafe(1u << 27)) + mp3_frames(2), "ms=52 (audio)"},
        {"FLAC behind an ID3v2 tag", id3_tag(3, text_frame(3, "TPE1", latin1, "Ana")) + flac_file(1000, 3000, {"TITLE=Tide"}),
         "title=Tide (tag) | artist=Ana (tag) | ms=3000 (audio)"},
        {"WAV: an id3 chunk over LIST/INFO",
         wav_file(info_field("INAM", "Morning Tide") + info_field("IPRD", "Low Water"), 8000, 8000,
                  riff_chunk("id3 ", id3_tag(4, text_frame(4, "TIT2", utf8, "Ça ira")))),
         "title=Ça ira (tag) | album=Low Water (tag) | ms=1000 (audio)"},
        // Hostile lengths: each ends with what was found before the lie.
        {"MP4 whose moov runs past the file", m4a_file(items, mvhd_v0(1000, 5000), false).replace(24 + 0, 4, be(0x7FFFFFF0, 4)), ""},
        {"MP4 of a 64-bit box size of zero", mp4_box("ftyp", "M4A ") + be(1, 4) + "moov" + be(0, 8), ""},
        {"FLAC block past the file", flac_file(1000, 2000, {"TITLE=Tide"}).replace(43, 3, be(0xFFFFFF, 3)), "ms=2000 (audio)"},
        {"WAV chunk of 4 GiB before INFO", wav(riff_chunk("junk", "") .replace(4, 4, le(0xFFFFFFF0u, 4)) + riff_chunk("LIST", "INFO" + info)), ""},
        {"WMA object of size zero", asf_file("Tide", "", {}, 20000000, 0).replace(30 + 16, 8, le(0, 8)), ""},
        {"WMA descriptor longer than its object", asf_file("Tide", "", {{"WM/AlbumTitle", 0, wide("Low Water")}}, 0, 0).replace(
                                                      asf_file("Tide", "", {{"WM/AlbumTitle", 0, wide("Low Water")}}, 0, 0).find(wide("Low Water")) - 2, 2, le(60000, 2)),
         "title=Tide (tag)"},
        {"MP4 whose movie lasts past what ms count", m4a_file("", mvhd_v1(1, ~std::uint64_t{0} - 1), false), ""},
        {"no song", "just some text\n", ""},
        {"empty", "", ""},
    };
}

class SongFactsCase : public ::testing::TestWithParam<Case> {};

TEST_P(SongFactsCase, GivesTheFactsOfTheTags) {
    TagBytes in(GetParam().bytes);
    EXPECT_EQ(facts_text(facts_from_tags(in)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Containers, SongFactsCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return "case_" + std::to_string(info.index); });

TEST(SongFactsReads, APictureBeforeTheTextFramesIsNotRead) {
    const std::string song = id3_tag(3, id3_frame(3, "APIC", std::string(1u << 20, 'p')) + text_frame(3, "TIT2", latin1, "Tide") +
                                            text_frame(3, "TPE1", latin1, "Ana") + std::string(2000, '\0')) +
                             mp3_frames(40);
    CountedTagBytes in(song);
    EXPECT_EQ(facts_text(facts_from_tags(in)), "title=Tide (tag) | artist=Ana (tag) | ms=1042 (audio)");
    EXPECT_LT(in.bytes_read, 32u << 10);
}

using SongFactsFile = FakeTest;

TEST_F(SongFactsFile, TagsComeFirstAndTheNameFillsTheRest) {
    write_file("07 Ebb.flac", flac_file(1000, 2000, {"TITLE=Morning Tide"}));
    EXPECT_EQ(facts_text(song_facts("07 Ebb.flac", "Harbour Lights/Low Water/07 Ebb.flac")),
              tide + " | artist=Harbour Lights (name) | album=Low Water (name) | track=7 (name) | ms=2000 (audio)");
    EXPECT_EQ(facts_text(song_facts("missing.mp3", "Harbour Lights - Tide.mp3")), "title=Tide (name) | artist=Harbour Lights (name)");
}

}  // namespace
