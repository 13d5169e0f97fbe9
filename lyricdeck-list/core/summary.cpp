#include "summary.h"

#include <algorithm>

#include "list_text.h"
#include "shown_text.h"

namespace {

std::string count_of(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::vector<Count> left_out_counts(const Skipped& skipped, std::size_t refused_names) {
    return {
        {skipped.hidden_folders, "hidden or system folder", "hidden or system folders"},
        {skipped.apple_double, "AppleDouble file (._)", "AppleDouble files (._)"},
        {skipped.empty_files, "empty file", "empty files"},
        {skipped.not_audio, "file that holds no audio", "files that hold no audio"},
        {refused_names, "name the player refuses", "names the player refuses"},
    };
}

std::string summary_text(const std::vector<Song>& songs, char separator, const ListOutcome& outcome,
                         const std::vector<Count>& left_out) {
    const auto with_lyrics = static_cast<std::size_t>(
        std::count_if(songs.begin(), songs.end(), [](const Song& s) { return s.has_lyrics; }));
    const auto in_tags = static_cast<std::size_t>(
        std::count_if(songs.begin(), songs.end(), [](const Song& s) { return s.lyrics_in_tags; }));
    std::string counts = count_of(songs.size(), "song", "songs") + ", " + std::to_string(with_lyrics - in_tags) + " with lyrics";
    if (in_tags > 0) counts += ", " + std::to_string(in_tags) + " with lyrics in their tags";
    const std::string list_path = shown_text(outcome.list_path);
    std::string text = outcome.unchanged ? list_path + " already holds this list: " + counts + ".\n"
                                         : "Wrote " + list_path + ": " + counts + ".\n";
    std::string skipped;
    for (const Count& c : left_out) {
        if (c.n == 0) continue;
        skipped += (skipped.empty() ? "Left out: " : ", ") + count_of(c.n, c.one, c.many);
    }
    if (!skipped.empty()) text += skipped + ".\n";
    if (with_lyrics < songs.size()) {
        text += "Without lyrics (" + std::to_string(songs.size() - with_lyrics) + "):\n";
        for (const Song& song : songs) {
            if (!song.has_lyrics) text += "  " + shown_text(relative_path(song.folder, song.media, separator)) + '\n';
        }
    }
    if (!outcome.backup.empty()) text += "The old list is kept as " + shown_text(outcome.backup) + ".\n";
    return text;
}
