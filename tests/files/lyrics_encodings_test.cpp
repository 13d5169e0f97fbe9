#include <gmock/gmock.h>

#include "encode_text.h"
#include "fake_test.h"
#include "files/lyrics.h"

namespace {

// Lyrics long enough for the encoding detector to be sure, one set per script.
const std::vector<std::string> chinese = {
    "夜色慢慢落在城市的肩上", "我把想说的话写进风里", "你是否还记得那条小路",
    "灯火一盏一盏为我们亮起", "明天的雨会不会停下来", "我在这里等你回家",
};
const std::vector<std::string> japanese = {
    "夜明け前の静かな街で", "君の声がまだ聞こえる", "忘れないでと風が歌う",
    "遠い空に願いをかけて", "ひとりきりの帰り道",   "もう一度だけ会いたい",
};
const std::vector<std::string> western = {
    "Où es-tu passée, ma belle étoile ?", "Le café est froid, l’été s’en va",
    "Je rêve encore de nos soirées à Noël", "Ça coûte cher, dix euros — 10 €",
    "Über die Brücke, señor, « déjà vu »", "Naïve cœur, reste près de moi",
};

// A lyrics file of `lines` in UTF-8, CR LF line ends, with a title tag and one stamp each.
std::string lyrics_text(const std::vector<std::string>& lines) {
    std::string text = "[ti:" + lines[0] + "]\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += "[00:" + std::to_string(10 + i) + ".50]" + lines[i] + "\r\n";
    }
    return text;
}

// UTF-16 code units as bytes, after their byte-order mark.
std::string utf16(const std::u16string& units, bool big_endian) {
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

std::vector<std::string> words(const LRC& lrc) {
    std::vector<std::string> out;
    for (const linelrc& line : lrc.s) out.push_back(line.word);
    return out;
}

class LyricsEncodings : public FakeTest {};

TEST_F(LyricsEncodings, ReadsEachEncodingAsUtf8Lines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::string text = lyrics_text(chinese);
    const std::vector<Case> cases = {
        {"utf8", text, chinese},
        {"utf8-bom", "\xEF\xBB\xBF" + text, chinese},
        {"utf16le", "\xFF\xFE" + encode(text, "UTF-16LE"), chinese},
        {"utf16be", "\xFE\xFF" + encode(text, "UTF-16BE"), chinese},
        {"utf16le-western", "\xFF\xFE" + encode(lyrics_text(western), "UTF-16LE"), western},
        // without a mark: plainly UTF-16 by the zero bytes beside the ASCII tags
        {"utf16le-no-bom", encode(text, "UTF-16LE"), chinese},
        {"utf16be-no-bom", encode(text, "UTF-16BE"), chinese},
        {"utf16le-no-bom-western", encode(lyrics_text(western), "UTF-16LE"), western},
        {"gbk", encode(text, "GBK"), chinese},
        {"shift-jis", encode(lyrics_text(japanese), "SHIFT_JIS"), japanese},
        {"windows-1252", encode(lyrics_text(western), "WINDOWS-1252"), western},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(c.name) + ".lrc";
        write_file(path, c.bytes);
        LRC lrc;
        lrc.read(path);
        EXPECT_EQ(lrc.pos, path);
        EXPECT_EQ(words(lrc), c.expected) << c.name;
    }
}

TEST_F(LyricsEncodings, Utf16WithBrokenUnitsGivesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        // a character beyond U+FFFF, from a surrogate pair
        {"pair", utf16(u"[0]a\xD83D\xDE00\n", false), {"a😀"}},
        // a lone high surrogate before a line end, a lone low one, and an odd last byte
        {"lone", utf16(u"[0]\xD83D\n[0]\xDE00x\n[0]bc", false) + "\x01", {replacement, replacement + "x", "bc" + replacement}},
        // Ctrl+Z as a unit ends the text; as a byte inside one (U+4E1A) it does not
        {"ctrl-z", utf16(u"[0]\x4E1A\n[0]y\x1A[0]z", true), {"业", "y"}},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(c.name) + ".lrc";
        write_file(path, c.bytes);
        LRC lrc;
        lrc.read(path);
        EXPECT_EQ(words(lrc), c.expected) << c.name;
    }
}

}  // namespace
