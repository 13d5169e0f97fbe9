// Legacy text on Linux: uchardet tells the encoding, iconv converts.
#include <errno.h>
#include <iconv.h>
#include <uchardet.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "legacy_text.h"
#include "legacy_text_choice.h"
#include "utf8.h"

namespace {

// Enough lyrics for a sure guess; reading all of a large file would only cost time.
constexpr std::size_t detection_sample = 1 << 20;

// The iconv name of the encoding of `bytes`, or "" when uchardet has no confident guess.
std::string detect_encoding(std::string_view bytes) {
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector) return {};
    const std::string_view sample = bytes.substr(0, detection_sample);
    if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

// This thread's converters to UTF-8, one per encoding, kept open: opening one loads the
// encoding's module, which costs more than converting a short text (a tag's fields).
iconv_t converter_from(const std::string& encoding) {
    struct Converters {
        std::vector<std::pair<std::string, iconv_t>> open;
        ~Converters() {
            for (const auto& [name, cd] : open) iconv_close(cd);
        }
    };
    thread_local Converters converters;
    for (const auto& [name, cd] : converters.open) {
        if (name == encoding) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
            return cd;
        }
    }
    const iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) converters.open.emplace_back(encoding, cd);
    return cd;
}

// Converts all of `bytes`; a byte that does not decode becomes one replacement character. The
// output grows by doubling only, never per bad byte, so the cost stays linear in the bytes
// however many of them are bad.
// `strict`: fails at the first byte that does not decode instead.
bool convert(const std::string& encoding, std::string_view bytes, std::string& out, bool strict = false) {
    const iconv_t cd = converter_from(encoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string converted(bytes.size() * 2 + 16, '\0');
    std::size_t used = 0;
    const auto make_room = [&](std::size_t n) {
        if (converted.size() - used < n) converted.resize(std::max(converted.size() * 2, used + n));
    };
    std::string replacement;
    append_utf8(replacement_character, replacement);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    for (;;) {
        char* to = converted.data() + used;
        std::size_t room = converted.size() - used;
        // With no input left, one more call writes what a stateful encoding still holds.
        const bool flushing = in_left == 0;
        const std::size_t result = flushing ? iconv(cd, nullptr, nullptr, &to, &room) : iconv(cd, &in, &in_left, &to, &room);
        const int error = errno;
        used = static_cast<std::size_t>(to - converted.data());
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing) break;
        } else if (error == E2BIG) {
            converted.resize(converted.size() * 2);
        } else if ((error == EILSEQ || error == EINVAL) && !strict) {
            // A bad sequence is skipped a byte at a time, a cut one at the end as a whole.
            make_room(replacement.size());
            converted.replace(used, replacement.size(), replacement);
            used += replacement.size();
            const std::size_t skip = error == EILSEQ ? 1 : in_left;
            in += skip;
            in_left -= skip;
        } else {
            return false;
        }
    }
    converted.resize(used);
    out = std::move(converted);
    return true;
}

bool decode_strictly(const char* encoding, std::string_view bytes, std::string& utf8) {
    return convert(encoding, bytes, utf8, true);
}

// Enough of the lyrics to choose their encoding by; all of them would only cost time.
constexpr std::size_t choice_sample = 1 << 16;

// The text's start, up to a line end, so that no character is cut in two.
std::string_view sample_of(std::string_view bytes) {
    if (bytes.size() <= choice_sample) return bytes;
    const std::size_t end = bytes.rfind('\n', choice_sample);
    return bytes.substr(0, end == std::string_view::npos ? choice_sample : end + 1);
}

// The user's locale, as the C library would take it for text.
std::string_view locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

bool legacy_to_utf8(std::string_view bytes, std::string& out) {
    const std::string detected = detect_encoding(bytes);
    // Not valid UTF-8 yet called UTF-8 or ASCII: a few bad bytes, read as they are.
    if (detected == "UTF-8" || detected == "ASCII") return false;
    const std::string encoding =
        choose_legacy_encoding(sample_of(bytes), detected, locale_encodings(locale_name()), decode_strictly);
    return !encoding.empty() && convert(encoding, bytes, out);
}
