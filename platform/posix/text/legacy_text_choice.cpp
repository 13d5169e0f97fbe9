#include "legacy_text_choice.h"

#include <algorithm>

namespace {

// Weights of one character: common in the text's kind, neutral, rare, or out of place.
constexpr double common = 2;
constexpr double sign = 1;
constexpr double neutral = 0;
constexpr double uncommon = -1;
constexpr double misplaced = -2;
constexpr double rare = -3;

// Detector's guesses by their other names.
bool same_encoding(const std::string& detected, const char* name) {
    std::string a = detected;
    std::string b = name;
    for (std::string* s : {&a, &b}) {
        std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (s->rfind("WINDOWS-", 0) == 0) s->replace(0, 8, "CP");
        if (*s == "GBK" || *s == "GB2312" || *s == "CP936") *s = "GB18030";
        if (*s == "IBM866") *s = "CP866";
    }
    return a == b;
}

// The next code point of well-formed UTF-8 (iconv's output), moving `i` past it.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (std::size_t k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += length;
    return cp;
}

bool unusable(char32_t cp) {
    return (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) ||
           (cp >= 0xE000 && cp <= 0xF8FF) || cp == 0xFFFD || cp >= 0xF0000;
}

// The weight of one double-byte (or half-width) character, by where the encoding puts it.
double cjk_weight(LegacyEncoding::Kind kind, unsigned lead, unsigned trail) {
    const unsigned code = lead << 8 | trail;
    switch (kind) {
        case LegacyEncoding::chinese_simplified:
            if (trail < 0xA1) return rare;  // GBK's additions
            if (lead == 0xA1 || lead == 0xA3) return sign;
            if (lead >= 0xB0 && lead <= 0xD7) return common;  // GB2312's first level
            if (lead >= 0xD8 && lead <= 0xF7) return neutral;
            return misplaced;  // kana, Greek, Cyrillic, box drawing
        case LegacyEncoding::chinese_traditional:
            if (lead == 0xA1) return sign;
            if (code >= 0xA440 && code <= 0xC67E) return common;
            if (lead >= 0xC9 && lead <= 0xF9) return neutral;
            if (lead == 0xA2 || lead == 0xA3) return misplaced;
            return rare;
        case LegacyEncoding::japanese:
            if (code >= 0x8140 && code <= 0x81AC) return sign;
            if ((code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396)) return common;  // kana
            if (code >= 0x889F && code <= 0x9872) return common;                                          // first level
            if (code >= 0x989F && code <= 0xEAA4) return neutral;
            if (code >= 0x824F && code <= 0x829A) return uncommon;  // full-width Latin and digits
            if (lead >= 0x83 && lead <= 0x84) return misplaced;     // Greek, Cyrillic, box drawing
            return rare;
        case LegacyEncoding::korean:
            if (lead == 0xA1) return sign;
            if (lead >= 0xB0 && lead <= 0xC8) return common;  // Hangul
            if (lead >= 0xCA && lead <= 0xFD) return uncommon;  // Hanja
            return misplaced;
        default:
            return neutral;
    }
}

double cjk_plausibility(LegacyEncoding::Kind kind, std::string_view bytes, std::size_t& characters) {
    double total = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        ++characters;
        if (kind == LegacyEncoding::japanese && lead >= 0xA1 && lead <= 0xDF) {
            total += misplaced;  // half-width katakana: long out of use
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) break;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (kind == LegacyEncoding::chinese_simplified && trail >= 0x30 && trail <= 0x39) {
            total += rare;  // four bytes: beyond GBK
            i += 4;
            continue;
        }
        total += cjk_weight(kind, lead, trail);
        i += 2;
    }
    return total;
}

enum class Script { none, latin, cyrillic, greek };

Script script_of(char32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return Script::latin;
    if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) return Script::latin;
    if (cp >= 0x400 && cp <= 0x4FF) return Script::cyrillic;
    if (cp >= 0x370 && cp <= 0x3FF) return Script::greek;
    return Script::none;
}

bool is_upper(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
    if (cp >= 0xC0 && cp <= 0xDE) return true;
    if (cp >= 0x100 && cp <= 0x17F) return cp % 2 == 0;
    if (cp >= 0x400 && cp <= 0x42F) return true;
    // Ukrainian, Belarusian and older letters pair up capital first (Ґ ґ, Ѣ ѣ).
    if ((cp >= 0x460 && cp <= 0x481) || (cp >= 0x48A && cp <= 0x4BF) || (cp >= 0x4D0 && cp <= 0x4FF)) return cp % 2 == 0;
    return false;
}

// Punctuation that lyrics in these scripts use: quotes, dashes, the ellipsis, the euro.
bool common_sign(char32_t cp) {
    constexpr char32_t signs[] = {0xA0, 0xAB, 0xBB, 0xB0, 0x2013, 0x2014, 0x2018,
                                  0x2019, 0x201C, 0x201D, 0x201E, 0x2026, 0x20AC};
    return std::find(std::begin(signs), std::end(signs), cp) != std::end(signs);
}

// Dashes stand between words, not inside them.
bool is_dash(char32_t cp) { return cp == 0x2013 || cp == 0x2014; }

// Letters of the encoding's script, in words that hold one script and a sane use of case (no
// capital after a small letter in a word, and seldom a word of capitals after small letters on
// its line: a wrong choice among Cyrillic encodings swaps the cases); in western text an
// accented letter stands beside an unaccented one. Case alone cannot tell a line of capitals
// from one of small letters in the other encoding: the locale's order decides.
double alphabet_plausibility(LegacyEncoding::Kind kind, std::string_view utf8, std::size_t& characters) {
    std::vector<char32_t> text;
    for (std::size_t i = 0; i < utf8.size();) text.push_back(next_code_point(utf8, i));
    const Script expected = kind == LegacyEncoding::cyrillic ? Script::cyrillic : Script::latin;
    double total = 0;
    std::size_t word_start = 0;
    bool small_on_line = false;
    bool small_before_word = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        const Script script = script_of(cp);
        if (cp == '\n') small_on_line = false;
        if (script == Script::none) {
            word_start = i + 1;
            small_before_word = small_on_line;
        } else if (script == expected && !is_upper(cp)) {
            small_on_line = true;
        }
        if (cp < 0x80) continue;
        ++characters;
        if (script == Script::none) {
            const bool inside_word = i > 0 && i + 1 < text.size() && script_of(text[i - 1]) != Script::none &&
                                     script_of(text[i + 1]) != Script::none;
            total += common_sign(cp) && !(is_dash(cp) && inside_word) ? neutral : misplaced;
            continue;
        }
        if (script != expected) {
            total += misplaced;
            continue;
        }
        bool mixed = false;
        bool lower_before = false;
        for (std::size_t k = word_start; k < i; ++k) {
            mixed = mixed || (kind == LegacyEncoding::cyrillic) != (script_of(text[k]) == Script::cyrillic);
            lower_before = lower_before || !is_upper(text[k]);
        }
        if (mixed) {
            total += rare;
        } else if (lower_before && is_upper(cp)) {
            total += misplaced;
        } else if (small_before_word && i > word_start && is_upper(cp)) {
            total += uncommon;  // a word of capitals after small letters: shouted, or a wrong decoding
        } else if (kind == LegacyEncoding::western) {
            const bool plain_before = i > 0 && text[i - 1] < 0x80 && script_of(text[i - 1]) == Script::latin;
            const bool plain_after = i + 1 < text.size() && text[i + 1] < 0x80 && script_of(text[i + 1]) == Script::latin;
            const bool alone = (i == 0 || script_of(text[i - 1]) == Script::none) &&
                               (i + 1 == text.size() || script_of(text[i + 1]) == Script::none);
            total += plain_before || plain_after ? sign : alone ? neutral : misplaced;
        } else {
            total += sign;
        }
    }
    return total;
}

}  // namespace

const std::vector<LegacyEncoding>& legacy_encodings() {
    static const std::vector<LegacyEncoding> all = {
        {"GB18030", LegacyEncoding::chinese_simplified}, {"BIG5", LegacyEncoding::chinese_traditional},
        {"SHIFT_JIS", LegacyEncoding::japanese},         {"EUC-KR", LegacyEncoding::korean},
        {"WINDOWS-1251", LegacyEncoding::cyrillic},      {"KOI8-R", LegacyEncoding::cyrillic},
        {"CP866", LegacyEncoding::cyrillic},             {"WINDOWS-1252", LegacyEncoding::western},
    };
    return all;
}

double plausibility(const LegacyEncoding& encoding, std::string_view bytes, std::string_view utf8, bool& rejected) {
    rejected = false;
    for (std::size_t i = 0; i < utf8.size();) {
        if (unusable(next_code_point(utf8, i))) {
            rejected = true;
            return rare;
        }
    }
    std::size_t characters = 0;
    const bool alphabet = encoding.kind == LegacyEncoding::cyrillic || encoding.kind == LegacyEncoding::western;
    const double total =
        alphabet ? alphabet_plausibility(encoding.kind, utf8, characters) : cjk_plausibility(encoding.kind, bytes, characters);
    return characters == 0 ? neutral : total / static_cast<double>(characters);
}

std::vector<const LegacyEncoding*> locale_encodings(std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    const std::string_view territory =
        locale.find('_') == std::string_view::npos ? std::string_view{} : locale.substr(locale.find('_') + 1, 2);
    const auto named = [](const char* name) {
        for (const LegacyEncoding& e : legacy_encodings()) {
            if (std::string_view(e.name) == name) return &e;
        }
        return static_cast<const LegacyEncoding*>(nullptr);
    };
    if (language == "zh") return {territory == "TW" || territory == "HK" || territory == "MO" ? named("BIG5") : named("GB18030")};
    if (language == "ja") return {named("SHIFT_JIS")};
    if (language == "ko") return {named("EUC-KR")};
    // Russian text also comes from Unix (KOI8-R) and DOS (CP866).
    if (language == "ru") return {named("WINDOWS-1251"), named("KOI8-R"), named("CP866")};
    for (const char* cyrillic : {"uk", "be", "bg", "sr", "mk"}) {
        if (language == cyrillic) return {named("WINDOWS-1251")};
    }
    for (const char* western : {"en", "fr", "de", "es", "it", "pt", "nl", "da", "sv", "nb", "nn", "no", "fi", "is",
                                "ga", "ca", "eu", "gl", "af", "id", "ms", "sw", "sq", "oc", "br", "wa", "lb"}) {
        if (language == western) return {named("WINDOWS-1252")};
    }
    return {};
}

std::string choose_legacy_encoding(std::string_view bytes, const std::string& detected,
                                   const std::vector<const LegacyEncoding*>& from_locale,
                                   bool (*decode)(const char* name, std::string_view bytes, std::string& utf8)) {
    // Enough lyrics for the detector to be right on its own.
    constexpr std::size_t sure_size = 256;
    const auto non_ascii = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    struct Tried {
        const LegacyEncoding* encoding;
        double score;
    };
    std::vector<Tried> plausible;
    for (const LegacyEncoding& e : legacy_encodings()) {
        std::string utf8;
        bool rejected = false;
        if (!decode(e.name, bytes, utf8)) continue;
        const double score = plausibility(e, bytes, utf8, rejected);
        if (!rejected && score > 0) plausible.push_back({&e, score});
    }
    const auto find = [&](const auto& matches) {
        const auto it = std::find_if(plausible.begin(), plausible.end(), [&](const Tried& t) { return matches(*t.encoding); });
        return it == plausible.end() ? nullptr : &*it;
    };
    const bool known = std::any_of(legacy_encodings().begin(), legacy_encodings().end(),
                                   [&](const LegacyEncoding& e) { return same_encoding(detected, e.name); });
    // A long text in an encoding not tried here (Greek, Hebrew, Thai, ...) is the detector's.
    if (!detected.empty() && !known && non_ascii >= sure_size) return detected;
    const Tried* guess = find([&](const LegacyEncoding& e) { return known && same_encoding(detected, e.name); });
    if (guess != nullptr && non_ascii >= sure_size) return guess->encoding->name;
    // The locale's plausible encodings compete: read in the wrong one of them, "Да, нет" in
    // KOI8-R is Windows-1251's "дБ, ОЕФ". Ties go to the locale's order, not to the detector,
    // which guesses short texts wrong: a line of capitals in Windows-1251 is one of small
    // letters in KOI8-R.
    const Tried* local = nullptr;
    for (const LegacyEncoding* e : from_locale) {
        const Tried* t = find([&](const LegacyEncoding& c) { return &c == e; });
        if (t != nullptr && (local == nullptr || t->score > local->score)) local = t;
    }
    if (local != nullptr) return local->encoding->name;
    const Tried* best = guess;
    for (const Tried& t : plausible) {
        if (best == nullptr || t.score > best->score) best = &t;
    }
    if (best != nullptr) return best->encoding->name;
    // Nothing reads as lyrics: the detector's guess as before, replacement characters and all.
    return detected;
}
