// Short lyrics in legacy encodings, where the detector alone guesses wrong: the user's locale
// breaks ties, and a decoding full of rare or misplaced characters is not taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "encode_text.h"
#include "platform/text_decoding.h"

namespace {

// A lyrics file of `lines`, one stamp each, CR LF line ends.
std::string lyrics(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += "[00:0" + std::to_string(i + 1) + ".00]" + lines[i] + "\r\n";
    return text;
}

struct LegacyCase {
    const char* name;
    std::vector<std::string> lines;
    const char* encoding;
    const char* locale;  // the language that writes this encoding
    bool right_in_english;  // also right under an English locale (false: stays ambiguous there)
};

void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

class LegacyText : public testing::TestWithParam<LegacyCase> {
protected:
    void TearDown() override { unsetenv("LC_ALL"); }

    // What the player shows of the file under `locale`: its UTF-8 form, or its bytes as they are.
    static std::string shown(const std::string& bytes, const char* locale) {
        setenv("LC_ALL", locale, 1);
        std::string out;
        return to_utf8(bytes, out) ? out : bytes;
    }
};

TEST_P(LegacyText, ReadsRightUnderItsLanguagesLocale) {
    const LegacyCase& c = GetParam();
    const std::string text = lyrics(c.lines);
    EXPECT_EQ(shown(encode(text, c.encoding), c.locale), text);
}

TEST_P(LegacyText, UnderAnEnglishLocaleReadsRightOrStaysAmbiguous) {
    const LegacyCase& c = GetParam();
    const std::string text = lyrics(c.lines);
    const std::string bytes = encode(text, c.encoding);
    const std::string got = shown(bytes, "en_US.UTF-8");
    if (c.right_in_english) {
        EXPECT_EQ(got, text);
    } else {
        // Ambiguous: another plausible script, never replacement boxes.
        EXPECT_EQ(got.find("\xEF\xBF\xBD"), std::string::npos) << got;
    }
}

const std::string instrumental = "\xE7\xBA\xAF\xE9\x9F\xB3\xE4\xB9\x90\xEF\xBC\x8C\xE8\xAF\xB7\xE6\xAC\xA3\xE8\xB5\x8F";  // 纯音乐，请欣赏

INSTANTIATE_TEST_SUITE_P(Texts, LegacyText, testing::Values(
    LegacyCase{"GbkInstrumental", {instrumental}, "GBK", "zh_CN.UTF-8", true},
    LegacyCase{"GbkHello", {"你好"}, "GBK", "zh_CN.UTF-8", true},
    LegacyCase{"GbkThreeLines", {"月亮代表我的心", "你问我爱你有多深", "我爱你有几分"}, "GBK", "zh_CN.UTF-8", true},
    LegacyCase{"Gb18030OneLine", {"我们的歌"}, "GB18030", "zh_CN.UTF-8", true},
    LegacyCase{"Big5OneLine", {"我愛你"}, "BIG5", "zh_TW.UTF-8", true},
    LegacyCase{"Big5ThreeLines", {"月亮代表我的心", "你問我愛你有多深", "我愛你有幾分"}, "BIG5", "zh_TW.UTF-8", true},
    LegacyCase{"ShiftJisOneLine", {"ありがとう"}, "SHIFT_JIS", "ja_JP.UTF-8", true},
    LegacyCase{"ShiftJisThreeLines", {"夜明け前の静かな街で", "君の声がまだ聞こえる", "忘れないで"}, "SHIFT_JIS", "ja_JP.UTF-8", true},
    LegacyCase{"EucKrOneLine", {"사랑해"}, "EUC-KR", "ko_KR.UTF-8", false},
    LegacyCase{"EucKrThreeLines", {"안녕하세요", "보고 싶어요", "사랑해요"}, "EUC-KR", "ko_KR.UTF-8", false},
    LegacyCase{"Windows1251OneLine", {"Привет"}, "WINDOWS-1251", "ru_RU.UTF-8", true},
    LegacyCase{"Windows1251ThreeLines", {"Я тебя люблю", "Ты моя звезда", "Ночь тиха"}, "WINDOWS-1251", "ru_RU.UTF-8", true},
    LegacyCase{"Koi8rYesNo", {"Да/Нет"}, "KOI8-R", "ru_RU.KOI8-R", true},
    // Russian has three legacy encodings; read in the wrong one, the cases swap ("дБ, ОЕФ").
    LegacyCase{"Koi8rYesNoUnderUtf8Locale", {"Да, нет"}, "KOI8-R", "ru_RU.UTF-8", true},
    LegacyCase{"Windows1251YesNo", {"Да, нет"}, "WINDOWS-1251", "ru_RU.UTF-8", true},
    LegacyCase{"Koi8rThreeLines", {"Я тебя люблю", "Ты моя звезда", "Ночь тиха"}, "KOI8-R", "ru_RU.UTF-8", true},
    // ... and KOI8-R's small letters are the same bytes: the locale's main encoding wins.
    LegacyCase{"Windows1251Capitals", {"ПРИПЕВ", "ТЫ МОЯ ЗВЕЗДА"}, "WINDOWS-1251", "ru_RU.UTF-8", false},
    LegacyCase{"Cp866Hello", {"Привет"}, "CP866", "ru_RU.UTF-8", true},
    LegacyCase{"Cp866ThreeLines", {"Я тебя люблю", "Ты моя звезда", "Ночь тиха"}, "CP866", "ru_RU.UTF-8", true},
    LegacyCase{"Windows1252Senorita", {"Señorita"}, "WINDOWS-1252", "es_ES.UTF-8", true},
    LegacyCase{"Windows1252ThreeLines", {"Ça va, mon cœur ?", "Où es-tu, l’été ?", "Über die Brücke"}, "WINDOWS-1252", "fr_FR.UTF-8", true}),
    [](const testing::TestParamInfo<LegacyCase>& info) { return info.param.name; });

}  // namespace
