// What the program prints once the list is in place.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "folder_scan.h"
#include "song.h"

/// What became of the list file: written (the old one kept as `backup`, when there was one) or
/// left as it was because it already held the same list.
struct ListOutcome {
    std::string list_path;
    bool unchanged = false;
    std::string backup;
};

/// How many of one kind of thing, with the words for one and for many.
struct Count {
    std::size_t n;
    const char* one;
    const char* many;
};

/// The counts of what was left out of the list, in the order the summary gives them.
std::vector<Count> left_out_counts(const Skipped& skipped, std::size_t refused_names);

/// The summary: where the list is, how many songs and how many with lyrics, what was left out
/// (the non-zero `left_out` counts), the paths of the songs without lyrics (with `separator`),
/// and the name the old list is kept under. Names are shown with their control characters
/// neutralised.
std::string summary_text(const std::vector<Song>& songs, char separator, const ListOutcome& outcome,
                         const std::vector<Count>& left_out = {});
