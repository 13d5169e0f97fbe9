// Lyrics kept apart from their songs, for folders that cannot be written: below one folder of
// the user's, each song's folder mirrored by its absolute path.
#pragma once

#include <filesystem>
#include <vector>

#include "song.h"

/// Where the kept lyrics of `song` (a song under the top folder `top`) go below `root`: the
/// song's absolute folder as sub-folders (a Windows drive "C:" as "C"), then its stem with ".lrc".
std::filesystem::path kept_lyrics_path(const std::filesystem::path& root, const std::filesystem::path& top,
                                       const Song& song);

/// Each song that has no lyrics yet and whose kept lyrics file is there (below `root`) gets that
/// file's absolute path as its lyrics path.
void find_kept_lyrics(std::vector<Song>& songs, const std::filesystem::path& top, const std::filesystem::path& root);
