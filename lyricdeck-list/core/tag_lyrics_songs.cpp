#include "tag_lyrics_songs.h"

#include <system_error>

#include "files/tag_lyrics.h"

void find_lyrics_in_tags(std::vector<Song>& songs, const std::filesystem::path& top) {
    for (Song& song : songs) {
        if (song.has_lyrics) continue;
        std::string path;
        try {
            std::filesystem::path where = top;
            for (const std::string& part : song.folder) where /= std::filesystem::u8path(part);
            path = (where / std::filesystem::u8path(song.media)).u8string();
        } catch (const std::system_error&) {
            continue;  // a name the system cannot convert: the song keeps its would-be .lrc
        }
        const std::optional<std::vector<linelrc>> lines = lyrics_from_tags(path);
        if (!lines || lines->empty()) continue;
        song.lyrics = song.media;
        song.has_lyrics = true;
        song.lyrics_in_tags = true;
    }
}
