// Where the fetch keeps what is not beside the songs: lyrics for folders that cannot be
// written, and the remembered answers. One file per system.
#pragma once

#include <filesystem>
#include <optional>

/// The folder below which lyrics go when a song's own folder cannot be written (Linux:
/// $XDG_DATA_HOME/lyricdeck/lyrics, by default ~/.local/share/lyricdeck/lyrics; Windows:
/// %LOCALAPPDATA%\lyricdeck\lyrics); none when the system names no such place.
std::optional<std::filesystem::path> kept_lyrics_folder();

/// The file of remembered answers (Linux: $XDG_CACHE_HOME/lyricdeck, by default
/// ~/.cache/lyricdeck; Windows: %LOCALAPPDATA%\lyricdeck); none when the system names no place.
std::optional<std::filesystem::path> remembered_answers_file();
