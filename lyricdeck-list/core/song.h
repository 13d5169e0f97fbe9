// What the list is made from: files found under the folder, and the songs paired from them.
#pragma once

#include <string>
#include <vector>

/// One file found under the top folder: the sub-folders leading to it and its name, in UTF-8.
struct FoundFile {
    std::vector<std::string> folder;
    std::string name;
};

/// One song of the list: its folder below the top, its media file's name and its lyrics file's
/// name (the would-be `.lrc` name when it has none, which does not open; the media name when
/// the song's tags hold its lyrics; an absolute path when its lyrics are kept apart from it).
struct Song {
    std::vector<std::string> folder;
    std::string media;
    std::string lyrics;
    bool has_lyrics = false;
    bool lyrics_in_tags = false;
    bool lyrics_kept_apart = false;
};
