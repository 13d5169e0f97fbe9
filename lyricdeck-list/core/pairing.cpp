#include "pairing.h"

#include <map>
#include <optional>
#include <unordered_map>

#include "song_names.h"

namespace {

// The lyrics files of one folder by the key of what their names may match: the stem of a media
// name ("song" of "song.lrc"), or a stem and an extension in lower case ("song" and ".mp3" of
// "song.MP3.lrc").
struct FolderLyrics {
    std::unordered_map<std::string, std::vector<const std::string*>> by_stem;
    std::unordered_map<std::string, std::vector<const std::string*>> by_whole_name;
};

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = fold_ascii(c);
    return out;
}

// The key of a whole media name: its stem's key, then its extension without case.
std::string whole_name_key(std::string_view name, NameKey key) {
    const std::string_view stem = name_stem(name);
    return key(stem) + '\0' + lower_ascii(name.substr(stem.size()));
}

constexpr std::string_view exact_lrc = ".lrc";

}  // namespace

std::vector<Song> pair_songs(const std::vector<FoundFile>& files, NameKey key) {
    std::map<std::vector<std::string>, FolderLyrics> lyrics_by_folder;
    for (const FoundFile& f : files) {
        if (!is_lyrics_name(f.name)) continue;
        FolderLyrics& here = lyrics_by_folder[f.folder];
        const std::string_view base = std::string_view(f.name).substr(0, f.name.size() - exact_lrc.size());
        here.by_stem[key(base)].push_back(&f.name);
        if (name_stem(base).size() < base.size()) here.by_whole_name[whole_name_key(base, key)].push_back(&f.name);
    }
    std::vector<Song> songs;
    for (const FoundFile& f : files) {
        if (!is_media_name(f.name)) continue;
        Song song{f.folder, f.name, std::string(name_stem(f.name)) + ".lrc", false};
        const auto found = lyrics_by_folder.find(f.folder);
        if (found == lyrics_by_folder.end()) {
            songs.push_back(std::move(song));
            continue;
        }
        std::optional<int> best;
        // Lower is better; among equal fits the smallest name, so that the result never depends
        // on listing order.
        const auto consider = [&](const std::vector<const std::string*>* candidates, int exact, int other,
                                  std::string_view exact_base) {
            if (candidates == nullptr) return;
            for (const std::string* lyrics : *candidates) {
                const std::string_view name = *lyrics;
                const bool exact_extension = name.substr(name.size() - exact_lrc.size()) == exact_lrc;
                const bool exact_name = exact_base.empty() || name.substr(0, name.size() - exact_lrc.size()) == exact_base;
                const int score = exact_extension && exact_name ? exact : other;
                if (!best || score < *best || (score == *best && *lyrics < song.lyrics)) {
                    best = score;
                    song.lyrics = *lyrics;
                    song.has_lyrics = true;
                }
            }
        };
        const auto lookup = [](auto& index, const std::string& k) {
            const auto it = index.find(k);
            return it == index.end() ? nullptr : &it->second;
        };
        consider(lookup(found->second.by_stem, key(name_stem(f.name))), 0, 1, {});
        consider(lookup(found->second.by_whole_name, whole_name_key(f.name, key)), 2, 3, f.name);
        songs.push_back(std::move(song));
    }
    return songs;
}
