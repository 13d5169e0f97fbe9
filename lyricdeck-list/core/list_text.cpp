#include "list_text.h"

#include <algorithm>

#include "song_names.h"

std::string relative_path(const std::vector<std::string>& folder, const std::string& name, char separator) {
    std::string path;
    for (const std::string& part : folder) {
        path += part;
        path += separator;
    }
    return path += name;
}

std::vector<Unlistable> drop_unlistable(std::vector<Song>& songs, const ListStyle& style) {
    std::vector<Unlistable> dropped;
    // The lyrics name shares the media name's stem, so checking the media path is enough.
    const auto unlistable = [&](const Song& song) {
        std::string path = relative_path(song.folder, song.media, style.separator);
        if (!fits_on_a_line(path)) {
            dropped.push_back({std::move(path), "a list line cannot hold its name"});
            return true;
        }
        if (!style.refused.empty() && path.find_first_of(style.refused) != std::string::npos) {
            dropped.push_back({std::move(path), "the player cannot open a name holding " + std::string(style.refused)});
            return true;
        }
        return false;
    };
    songs.erase(std::remove_if(songs.begin(), songs.end(), unlistable), songs.end());
    return dropped;
}

std::string list_text(const std::vector<Song>& songs, const ListStyle& style) {
    std::string text;
    for (const Song& song : songs) {
        text += song.lyrics_kept_apart ? song.lyrics : relative_path(song.folder, song.lyrics, style.separator);
        text += style.line_end;
        ((text += relative_path(song.folder, song.media, style.separator)) += style.line_end);
    }
    return text;
}
