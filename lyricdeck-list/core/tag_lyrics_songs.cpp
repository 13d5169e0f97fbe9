#include "tag_lyrics_songs.h"

#include "files/tag_lyrics.h"

void find_lyrics_in_tags(std::vector<Song>& songs, const std::filesystem::path& top) {
    for (Song& song : songs) {
        if (song.has_lyrics) continue;
        std::filesystem::path path = top;
        for (const std::string& part : song.folder) path /= std::filesystem::u8path(part);
        path /= std::filesystem::u8path(song.media);
        const std::optional<std::vector<linelrc>> lines = lyrics_from_tags(path.u8string());
        if (!lines || lines->empty()) continue;
        song.lyrics = song.media;
        song.has_lyrics = true;
        song.lyrics_in_tags = true;
    }
}
