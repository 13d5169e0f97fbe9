// What the program prints once the list is in place.
#pragma once

#include <string>
#include <vector>

#include "song.h"

/// What became of the list file: written (the old one kept as `backup`, when there was one) or
/// left as it was because it already held the same list.
struct ListOutcome {
    std::string list_path;
    bool unchanged = false;
    std::string backup;
};

/// The summary: where the list is, how many songs and how many with lyrics, the paths of the
/// songs without (with `separator`), and the name the old list is kept under.
std::string summary_text(const std::vector<Song>& songs, char separator, const ListOutcome& outcome);
