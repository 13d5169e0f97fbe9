// The one walk over an ID3 tag's frames: each version's frame forms, what is passed over, and
// where a walk ends.
#include <gmock/gmock.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/id3_frames.h"
#include "tag_fixtures.h"

namespace {

using namespace tag_fixtures;
using Frames = std::vector<std::pair<std::string, std::string>>;

struct Walked {
    bool tag = false;
    Frames frames;
};

// Every frame of the tag at the start of `bytes`, up to `most` of them.
Walked walked(const std::string& bytes, std::size_t most = static_cast<std::size_t>(-1)) {
    TagBytes in(bytes);
    Walked out;
    out.tag = walk_id3_frames(in, 0, in.size(), [&](const Id3Frame& frame) {
        out.frames.emplace_back(std::string(frame.id) + "/" + std::to_string(frame.version), std::string(frame.body));
        return out.frames.size() < most;
    });
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    bool tag;
    Frames expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> cases() {
    const std::string title = "\x03Harbour";
    const std::string zero_frames = [] {
        std::string frames;
        for (int i = 0; i < id3_most_frames; ++i) frames += id3_frame(4, "TXXX", "");
        return frames;
    }();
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
                             for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(Id3Frames, AVisitorThatSaysNoEndsTheWalk) {
    const std::string title = "\x03Harbour";
    const Walked got = walked(id3_tag(3, id3_frame(3, "TIT2", title) + id3_frame(3, "TPE1", title) + id3_frame(3, "TALB", title)), 2);
    EXPECT_EQ(got.frames, (Frames{{"TIT2/3", title}, {"TPE1/3", title}}));
}

TEST(Id3Frames, ATagClaimingMoreThanTheReadCapIsNotRead) {
    const std::string frame = id3_frame(4, "TIT2", "\x03Harbour");
    const std::string at_cap = id3_tag(4, frame + std::string(tag_read_cap - frame.size(), '\0'));
    EXPECT_EQ(walked(at_cap).frames, (Frames{{"TIT2/4", "\x03Harbour"}}));
    const std::string over_cap = id3_tag(4, frame + std::string(tag_read_cap + 1 - frame.size(), '\0'));
    const Walked got = walked(over_cap);
    EXPECT_FALSE(got.tag);
    EXPECT_TRUE(got.frames.empty());
    const std::optional<Id3Header> header = [&] {
        TagBytes in(over_cap);
        return id3_header(in, 0, in.size());
    }();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, over_cap.size());
}

}  // namespace
