#include "song_names.h"

#include <algorithm>
#include <array>

const std::string_view media_extensions_text = "mp3, flac, ogg, opus, m4a, aac, wav, wma";

namespace {
constexpr std::array<std::string_view, 8> media_extensions = {"mp3", "flac", "ogg", "opus",
                                                               "m4a", "aac",  "wav", "wma"};
}  // namespace

char fold_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold_ascii(x) == fold_ascii(y); });
}

std::string_view name_stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool is_media_name(std::string_view name) {
    const std::string_view stem = name_stem(name);
    if (stem.size() == name.size()) return false;
    const std::string_view extension = name.substr(stem.size() + 1);
    return std::any_of(media_extensions.begin(), media_extensions.end(),
                       [&](std::string_view known) { return equal_folded(extension, known); });
}

bool is_lyrics_name(std::string_view name) {
    constexpr std::string_view lrc = ".lrc";
    return name.size() > lrc.size() && equal_folded(name.substr(name.size() - lrc.size()), lrc);
}

bool fits_on_a_line(std::string_view path) { return path.find_first_of("\n\x1A") == std::string_view::npos; }
