#include "pairing.h"

#include <map>
#include <optional>
#include <string_view>

#include "song_names.h"

namespace {

// How well a lyrics name fits a media name: lower is better, none when it does not fit.
std::optional<int> fit(std::string_view lyrics, std::string_view media, bool fold_case) {
    const std::string_view base = lyrics.substr(0, lyrics.size() - 4);
    const auto same = [fold_case](std::string_view a, std::string_view b) {
        return fold_case ? equal_folded(a, b) : a == b;
    };
    const bool exact_extension = lyrics.substr(base.size()) == ".lrc";
    const std::string_view stem = name_stem(media);
    if (same(base, stem)) return exact_extension ? 0 : 1;
    // "song.mp3.lrc": the media extension in it in any case, like ".lrc".
    if (base.size() == media.size() && same(base.substr(0, stem.size()), stem) &&
        equal_folded(base.substr(stem.size()), media.substr(stem.size()))) {
        return base == media && exact_extension ? 2 : 3;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Song> pair_songs(const std::vector<FoundFile>& files, bool fold_case) {
    std::map<std::vector<std::string>, std::vector<const std::string*>> lyrics_by_folder;
    for (const FoundFile& f : files) {
        if (is_lyrics_name(f.name)) lyrics_by_folder[f.folder].push_back(&f.name);
    }
    const std::vector<const std::string*> none;
    std::vector<Song> songs;
    for (const FoundFile& f : files) {
        if (!is_media_name(f.name)) continue;
        Song song{f.folder, f.name, std::string(name_stem(f.name)) + ".lrc", false};
        std::optional<int> best;
        const auto found = lyrics_by_folder.find(f.folder);
        for (const std::string* lyrics : found == lyrics_by_folder.end() ? none : found->second) {
            const std::optional<int> score = fit(*lyrics, f.name, fold_case);
            // Among equal fits the smallest name, so that the result never depends on listing order.
            if (score && (!best || *score < *best || (*score == *best && *lyrics < song.lyrics))) {
                best = score;
                song.lyrics = *lyrics;
                song.has_lyrics = true;
            }
        }
        songs.push_back(std::move(song));
    }
    return songs;
}
