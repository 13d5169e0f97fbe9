// The one walk over an ID3 tag's frames: each version's frame forms, what is passed over, and
// where a walk ends.
#include <gmock/gmock.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "counted_tag_bytes.h"
#include "files/id3_frames.h"
#include "tag_fixtures.h"

namespace {

using namespace tag_fixtures;
using Frames = std::vector<std::pair<std::string, std::string>>;

// tag tells whether walk_id3_frames accepted a tag at all. frames keeps each visited frame as
// "ID/version" with its body.
struct Walked {
    bool tag = false;
    Frames frames;
};

// The default filter, which asks for every frame.
bool every_frame(std::string_view) { return true; }

// The wanted frames of the tag at the start of `in`, up to `most` of them.
Walked walked(TagSource& in, const Id3FrameWanted& wanted = every_frame, std::uint64_t largest_tag = id3_any_size,
              std::size_t most = static_cast<std::size_t>(-1)) {
    Walked out;
    // The whole input is walked from offset 0, with the given largest tag size and frame filter.
    out.tag = walk_id3_frames(in, 0, in.size(), largest_tag, wanted, [&](const Id3Frame& frame) {
        out.frames.emplace_back(std::string(frame.id) + "/" + std::to_string(frame.version), std::string(frame.body));
        // The visitor returns false once it holds `most` frames, and that ends the walk. With the
        // default (the largest size_t) it never stops the walk.
        return out.frames.size() < most;
    });
    return out;
}

// Walks a plain byte string with every frame wanted, for the table cases.
Walked walked(const std::string& bytes, std::uint64_t largest_tag = id3_any_size) {
    TagBytes in(bytes);
    return walked(in, every_frame, largest_tag);
}

struct Case {
    const char* name;
    std::string bytes;
    bool tag;
    Frames expected;
};

// Makes gtest print only a case's name rather than its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> cases() {
    const std::string title = "\x03Harbour";
    // Exactly id3_most_frames empty TXXX frames, so any frame placed after them lies past the
    // frame cap.
    const std::string zero_frames = [] {
        std::string frames;
        for (int i = 0; i < id3_most_frames; ++i) frames += id3_frame(4, "TXXX", "");
        return frames;
    }();
    // In these cases, v2.2 three-letter ids come back under four-letter names, and an unknown one
    // keeps its id. Flag 0x80 on a v2.3 frame drops it, and 0x20 strips one byte. Padding, or a
    // frame too large for the tag, ends the walk with tag still true. A cut-off tag, a v2.2 tag
    // with flag 0x40 and version 2.5 all give no tag.
    return {
        {"v2.2 ids by their later names", id3_tag(2, id3_frame(2, "TT2", title) + id3_frame(2, "TRK", "\x03" "7") + id3_frame(2, "XYZ", "x")),
         true, {{"TIT2/2", title}, {"TRCK/2", "\x03" "7"}, {"XYZ/2", "x"}}},
        {"v2.3 grouping byte dropped, compressed frame passed over",
         id3_tag(3, id3_frame(3, "TIT2", "g" + title, 0x0020) + id3_frame(3, "TALB", title, 0x0080) + id3_frame(3, "TPE1", title)),
         true, {{"TIT2/3", title}, {"TPE1/3", title}}},
        {"v2.4 data length and unsynchronised frame",
         id3_tag(4, id3_frame(4, "TIT2", be(9, 4) + unsynchronised(std::string("\x03\xFF\x00x", 4)), 0x0003)),
         true, {{"TIT2/4", std::string("\x03\xFF\x00x", 4)}}},
        {"v2.3 tag unsynchronised whole, frame headers too",
         id3_tag(3, unsynchronised(id3_frame(3, "TIT2", std::string(255, '\xFF')) + id3_frame(3, "TPE1", title)), 0x80),
         true, {{"TIT2/3", std::string(255, '\xFF')}, {"TPE1/3", title}}},
        {"v2.4 extended header", id3_tag(4, syncsafe(6) + std::string("\x01\x00", 2) + id3_frame(4, "TIT2", title), 0x40),
         true, {{"TIT2/4", title}}},
        {"padding ends the walk", id3_tag(4, id3_frame(4, "TIT2", title) + std::string(20, '\0') + id3_frame(4, "TPE1", title)),
         true, {{"TIT2/4", title}}},
        {"frame larger than the tag ends the walk", id3_tag(3, id3_frame(3, "TIT2", title) + "TPE1" + be(100, 4) + be(0, 2) + "x"),
         true, {{"TIT2/3", title}}},
        {"no frame past the cap", id3_tag(4, zero_frames + id3_frame(4, "TIT2", title)), true, Frames(id3_most_frames, {"TXXX/4", ""})},
        {"extended header longer than the tag", id3_tag(3, be(100, 4) + id3_frame(3, "TIT2", title), 0x40), false, {}},
        {"v2.2 compressed tag", id3_tag(2, id3_frame(2, "TT2", title), 0x40), false, {}},
        {"tag cut off", id3_tag(4, id3_frame(4, "TIT2", title)).substr(0, 15), false, {}},
        {"v2.5", "ID3\x05" + id3_tag(4, id3_frame(4, "TIT2", title)).substr(4), false, {}},
        {"no tag", "RIFF" + std::string(40, 'x'), false, {}},
    };
}

class Id3FramesCase : public ::testing::TestWithParam<Case> {};

TEST_P(Id3FramesCase, VisitsEachFrame) {
    const Walked got = walked(GetParam().bytes);
    EXPECT_EQ(got.tag, GetParam().tag);
    EXPECT_EQ(got.frames, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tags, Id3FramesCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             // gtest test names allow only letters, digits and underscores, so
                             // every other character of a case name becomes '_'.
                             for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(Id3Frames, AVisitorThatSaysNoEndsTheWalk) {
    const std::string title = "\x03Harbour";
    const std::string tag = id3_tag(3, id3_frame(3, "TIT2", title) + id3_frame(3, "TPE1", title) + id3_frame(3, "TALB", title));
    TagBytes in(tag);
    // With most set to 2, the third frame is never visited, although it is well formed.
    EXPECT_EQ(walked(in, every_frame, id3_any_size, 2).frames, (Frames{{"TIT2/3", title}, {"TPE1/3", title}}));
}

// Frames of many sizes around the windows', every third one wanted: the wanted ones come whole
// wherever they fall, and of the others' bodies no more is read than a window's start.
TEST(Id3Frames, WantedFramesAreReadWholeAndTheOthersSkippedUnread) {
    // Sizes sit on and around 4 KiB, 64 KiB and 128 KiB, with tiny and multi-window ones among
    // them.
    const std::size_t sizes[] = {0, 1, 4085, 4086, 4096, 9000, 70000, 131072, 200000, 3, 65526, 65536};
    const auto text_of = [](std::size_t size, int n) { return std::string(size, static_cast<char>('a' + n % 26)); };
    for (const int version : {3, 4}) {
        std::string frames;
        Frames expected;
        std::uint64_t wanted_bytes = 0;
        for (int n = 0; n < 60; ++n) {
            const std::size_t size = sizes[n % std::size(sizes)];
            // Frames 0, 3, 6 and so on are TIT2 and wanted. The rest are APIC and must be skipped.
            const bool wanted = n % 3 == 0;
            frames += id3_frame(version, wanted ? "TIT2" : "APIC", text_of(size, n));
            if (wanted) {
                expected.emplace_back("TIT2/" + std::to_string(version), text_of(size, n));
                wanted_bytes += size;
            }
        }
        // The 300 zero bytes after the last frame are padding, which ends the walk.
        const std::string tag = id3_tag(version, frames + std::string(300, '\0'));
        CountedTagBytes in(tag);
        const Walked got = walked(in, [](std::string_view id) { return id == "TIT2"; });
        EXPECT_TRUE(got.tag);
        EXPECT_EQ(got.frames, expected) << "v2." << version;
        // The bound allows every wanted byte plus 8 KiB for each of the 60 frames, so an unwanted
        // 200000-byte body cannot have been read.
        EXPECT_LT(in.bytes_read, wanted_bytes + 60 * (8u << 10)) << "v2." << version;
    }
}

TEST(Id3Frames, PicturesOfManyMiBCostAFewSmallReads) {
    const std::string title = "\x03Harbour";
    // The pictures of 1 MiB and 20 MiB lie between and before the text frames, so only their
    // headers should be read.
    const std::string tag = id3_tag(4, id3_frame(4, "APIC", std::string(1u << 20, 'p')) + id3_frame(4, "TIT2", title) +
                                           id3_frame(4, "APIC", std::string(20u << 20, 'q')) + id3_frame(4, "TPE1", title) +
                                           std::string(100, '\0'));
    CountedTagBytes in(tag);
    // The filter wants every id starting with 'T'.
    EXPECT_EQ(walked(in, [](std::string_view id) { return id[0] == 'T'; }).frames, (Frames{{"TIT2/4", title}, {"TPE1/4", title}}));
    EXPECT_LE(in.reads, 4);
    EXPECT_LT(in.bytes_read, 16u << 10);
}

TEST(Id3Frames, ATagOfTinyFramesCostsABoundedReadUpToTheCap) {
    std::string frames;
    while (frames.size() < (10u << 20)) frames += id3_frame(4, "PRIV", "x");
    CountedTagBytes in(id3_tag(4, frames));
    EXPECT_TRUE(walked(in, [](std::string_view id) { return id == "TIT2"; }).frames.empty());
    // No more than ten reads and under 256 KiB read show that the walk stops at the frame cap, not
    // at the tag's end.
    EXPECT_LE(in.reads, 10);
    EXPECT_LT(in.bytes_read, 256u << 10);
}

TEST(Id3Frames, WantedBodiesPastTheReadCapInAllArePassedOver) {
    const std::string nine_mib(9u << 20, 'n');
    CountedTagBytes in(id3_tag(4, id3_frame(4, "TIT2", nine_mib) + id3_frame(4, "TPE1", nine_mib) + id3_frame(4, "TALB", "\x03Low")));
    // TIT2 takes its 9 MiB in full. TPE1's 9 MiB would pass the read cap in all, so TPE1 is passed
    // over, while the small TALB after it is still returned.
    EXPECT_EQ(walked(in).frames, (Frames{{"TIT2/4", nine_mib}, {"TALB/4", "\x03Low"}}));
    EXPECT_LT(in.bytes_read, (9u << 20) + (64u << 10));
}

// The largest tag is the reader's to say; a tag unsynchronised whole is read whole, so never
// one over the read cap.
TEST(Id3Frames, ATagClaimingMoreThanTheLargestIsNotRead) {
    const std::string frame = id3_frame(4, "TIT2", "\x03Harbour");
    // The frame and padding make the tag's body exactly tag_read_cap bytes. over_cap below has one
    // byte more.
    const std::string at_cap = id3_tag(4, frame + std::string(tag_read_cap - frame.size(), '\0'));
    EXPECT_EQ(walked(at_cap, tag_read_cap).frames, (Frames{{"TIT2/4", "\x03Harbour"}}));
    const std::string over_cap = id3_tag(4, frame + std::string(tag_read_cap + 1 - frame.size(), '\0'));
    const Walked got = walked(over_cap, tag_read_cap);
    EXPECT_FALSE(got.tag);
    EXPECT_TRUE(got.frames.empty());
    // With no limit given, the same oversized tag is walked as usual.
    EXPECT_EQ(walked(over_cap, id3_any_size).frames, (Frames{{"TIT2/4", "\x03Harbour"}}));
    const std::optional<Id3Header> header = [&] {
        TagBytes in(over_cap);
        return id3_header(in, 0, in.size());
    }();
    ASSERT_TRUE(header);
    // id3_header still reads the header of a tag over the cap, and its length is the tag's full
    // size, header included.
    EXPECT_EQ(header->length, over_cap.size());

    const std::string v23_frame = id3_frame(3, "TIT2", "\x03Harbour");
    // Flag 0x80 marks the whole tag unsynchronised. The tag is refused even with id3_any_size,
    // because such a tag is read whole.
    const std::string unsynchronised_over_cap = id3_tag(3, v23_frame + std::string(tag_read_cap + 1 - v23_frame.size(), '\0'), 0x80);
    EXPECT_FALSE(walked(unsynchronised_over_cap, id3_any_size).tag);
}

}  // namespace
