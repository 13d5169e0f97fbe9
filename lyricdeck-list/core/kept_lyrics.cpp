#include "kept_lyrics.h"

#include <system_error>

#include "song_names.h"

namespace fs = std::filesystem;

fs::path kept_lyrics_path(const fs::path& root, const fs::path& top, const Song& song) {
    std::error_code ec;
    fs::path folder = fs::absolute(top, ec).lexically_normal();
    for (const std::string& part : song.folder) folder /= fs::u8path(part);
    fs::path kept = root;
    // The drive, the long-path prefix and any UNC server, with the characters a name cannot hold
    // left out: "\\?\C:" becomes "C".
    std::string drive;
    for (const char c : folder.root_name().u8string()) {
        if (c != '\\' && c != '/' && c != '?' && c != ':') drive += c;
    }
    if (!drive.empty()) kept /= fs::u8path(drive);
    for (const fs::path& part : folder.relative_path()) {
        if (!part.empty()) kept /= part;
    }
    return kept / fs::u8path(std::string(name_stem(song.media)) + ".lrc");
}

void find_kept_lyrics(std::vector<Song>& songs, const fs::path& top, const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    for (Song& song : songs) {
        if (song.has_lyrics) continue;
        try {
            const fs::path kept = kept_lyrics_path(root, top, song);
            if (!fs::is_regular_file(kept, ec)) continue;
            std::string path = kept.u8string();
            // The list holds it on one line.
            if (!fits_on_a_line(path)) continue;
            song.lyrics = std::move(path);
            song.has_lyrics = true;
            song.lyrics_kept_apart = true;
        } catch (const std::system_error&) {
            continue;  // a name the system cannot convert: no kept lyrics for it
        }
    }
}
