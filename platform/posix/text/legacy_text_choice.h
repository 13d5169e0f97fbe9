// Choosing the legacy encoding of a text among the ones users' lyrics come in, when the
// detector alone guesses short texts wrong. Private to the posix decoder and its tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One encoding a text may be in: its iconv name and the kind of text it carries.
struct LegacyEncoding {
    const char* name;
    enum Kind { chinese_simplified, chinese_traditional, japanese, korean, cyrillic, western } kind;
};

/// The encodings tried, in the order ties between them are broken in.
const std::vector<LegacyEncoding>& legacy_encodings();

/// How plausible `utf8`, the decoding of `bytes` in `encoding`, is as lyrics: above zero when it
/// reads like text of that kind, zero or less when it holds rare or misplaced characters; and
/// `rejected` when it holds control, private-use or replacement characters.
double plausibility(const LegacyEncoding& encoding, std::string_view bytes, std::string_view utf8, bool& rejected);

/// The encodings that the user's locale's language is written in (`locale`: the value of LC_ALL,
/// LC_CTYPE or LANG, whichever is set first), its main one first; none for a locale without a
/// language ("C.UTF-8", "POSIX").
std::vector<const LegacyEncoding*> locale_encodings(std::string_view locale);

/// The decoding in use: the iconv name of the encoding, or "" for none.
/// `decode(name, utf8)` decodes strictly (false on any byte that does not decode);
/// `detected` is the detector's guess ("" when it has none); `from_locale` the locale's encodings.
std::string choose_legacy_encoding(std::string_view bytes, const std::string& detected,
                                   const std::vector<const LegacyEncoding*>& from_locale,
                                   bool (*decode)(const char* name, std::string_view bytes, std::string& utf8));
