#include "summary.h"

#include <algorithm>

#include "list_text.h"

namespace {

std::string count_of(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::string summary_text(const std::vector<Song>& songs, char separator, const ListOutcome& outcome) {
    const auto with_lyrics = static_cast<std::size_t>(
        std::count_if(songs.begin(), songs.end(), [](const Song& s) { return s.has_lyrics; }));
    const auto in_tags = static_cast<std::size_t>(
        std::count_if(songs.begin(), songs.end(), [](const Song& s) { return s.lyrics_in_tags; }));
    std::string counts = count_of(songs.size(), "song", "songs") + ", " + std::to_string(with_lyrics - in_tags) + " with lyrics";
    if (in_tags > 0) counts += ", " + std::to_string(in_tags) + " with lyrics in their tags";
    std::string text = outcome.unchanged ? outcome.list_path + " already holds this list: " + counts + ".\n"
                                         : "Wrote " + outcome.list_path + ": " + counts + ".\n";
    if (with_lyrics < songs.size()) {
        text += "Without lyrics (" + std::to_string(songs.size() - with_lyrics) + "):\n";
        for (const Song& song : songs) {
            if (!song.has_lyrics) text += "  " + relative_path(song.folder, song.media, separator) + '\n';
        }
    }
    if (!outcome.backup.empty()) text += "The old list is kept as " + outcome.backup + ".\n";
    return text;
}
