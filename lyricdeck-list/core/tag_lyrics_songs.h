// Songs that carry their lyrics in their own tags.
#pragma once

#include <filesystem>
#include <vector>

#include "song.h"

/// Each song without a lyrics file beside it whose tags hold timed lyrics (read under the top
/// folder `top`) gets its own media file as its lyrics file.
void find_lyrics_in_tags(std::vector<Song>& songs, const std::filesystem::path& top);
