// The in-memory line splitter and the file readers built on it give exactly what the
// stream reader gives, byte for byte, on the inputs where text-mode rules matter.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fake_test.h"
#include "files/lyrics.h"
#include "platform/text_lines.h"

namespace {

using namespace std::string_literals;

const std::vector<std::string> tricky_texts = {
    ""s,
    "\n"s,
    "\n\n\n"s,
    "one\r\ntwo\r\n"s,
    "lone\rcr\nx"s,
    "two\r\r\ncrs\r"s,
    "no final line feed"s,
    "cut\x1A" "after\nnever\n"s,
    "\x1A" "nothing\n"s,
    "end\n\x1A"s,
    "nul\0inside\nline\0\n"s,
    "\xEF\xBB\xBF[00:01.00]marked\n"s,
    "[ti:Title]\n[ar:Artist]\n\n[00:03.00]c\r\n[00:01.00]a\n[00:02.00]b"s,
    "[00:02.00]x\n[00:01.00]y\r\n[00:01.00]z\n[00:01.00]\n[00:01.00] \n"s,
    "[00:01.00]a\0b\n[00:00.50]\0\n[00:00.25]tab\tcr\r\n"s,
    "]x[00:01.00]y\n[00:01.5x]odd\n[-1:02.00]neg\n[00:75.00]late\n[01:10.00]early\n"s,
};

std::vector<std::string> stream_lines(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    std::vector<std::string> out;
    std::string line;
    while (read_text_line(f, line)) out.push_back(line);
    std::fclose(f);
    return out;
}

std::vector<std::string> memory_lines(const std::string& text) {
    std::vector<std::string> out;
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) out.emplace_back(line);
    return out;
}

TEST(TextLines, SplitsLikeTheStreamReader) {
    for (const std::string& text : tricky_texts) {
        EXPECT_EQ(memory_lines(text), stream_lines(text)) << ::testing::PrintToString(text);
        EXPECT_GE(TextLines(text).upper_bound(), stream_lines(text).size());
    }
}

TEST(TextLines, LoneCrEndsALineWhenAsked) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"\r", {""}},
        {"a\rb\x1A\rc", {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        TextLines lines(c.text, LoneCr::ends_line);
        EXPECT_GE(lines.upper_bound(), c.lines.size()) << ::testing::PrintToString(c.text);
        std::string_view line;
        while (lines.next(line)) got.emplace_back(line);
        EXPECT_EQ(got, c.lines) << ::testing::PrintToString(c.text);
    }
}

// What the lyrics reader gave when it read a line at a time from a stream.
std::vector<linelrc> read_line_by_line(const std::string& text) {
    std::vector<linelrc> out;
    for (const std::string& line : stream_lines(text)) {
        auto [parsed, rejected] = Getlinelrc(line);
        if (!rejected && !parsed.word.empty()) out.push_back(parsed);
    }
    std::stable_sort(out.begin(), out.end());
    return out;
}

std::string describe(const std::vector<linelrc>& lines) {
    std::string out;
    for (const linelrc& l : lines) {
        out += std::to_string(l.t.mi) + ":" + std::to_string(l.t.s) + ":" + std::to_string(l.t.s2) + ":" +
               std::to_string(l.t.tot) + " " + ::testing::PrintToString(l.word) + "\n";
    }
    return out;
}

class LyricsReader : public FakeTest {};

TEST_F(LyricsReader, GivesWhatTheLineByLineReaderGave) {
    for (const std::string& text : tricky_texts) {
        write_file("song.lrc", text);
        LRC lrc;
        lrc.read("song.lrc");
        EXPECT_EQ(describe(lrc.s), describe(read_line_by_line(text))) << ::testing::PrintToString(text);
        EXPECT_EQ(lrc.pos, "song.lrc");
    }
}

}  // namespace

namespace {

// Every line end at every place against long runs of bytes counted many at a time: a CR LF
// counts once, a lone CR once where it ends lines, so the bound is the lines found or one more.
TEST(TextLines, UpperBoundCountsEachLineEndOnceAtAnyOffset) {
    for (const char* end : {"\n", "\r\n", "\r", "\r\r\n"}) {
        for (std::size_t length = 0; length < 140; ++length) {
            const std::string text = std::string(length, 'x') + end + std::string(140 - length, 'y') + end + "z";
            for (const LoneCr lone_cr : {LoneCr::kept, LoneCr::ends_line}) {
                TextLines lines(text, lone_cr);
                const std::size_t bound = lines.upper_bound();
                std::size_t found = 0;
                std::string_view line;
                while (lines.next(line)) ++found;
                EXPECT_TRUE(bound >= found && bound <= found + 1)
                    << ::testing::PrintToString(end) << " after " << length << ": " << bound << " for " << found;
            }
        }
    }
}

}  // namespace
