// What `lyricdeck-list --facts` prints: each listed song's facts and where each came from.
#pragma once

#include <string>
#include <vector>

#include "files/song_facts.h"

/// One listed song: its path as listed (with the system's separator) and its facts.
struct ListedFacts {
    std::string path;
    SongFacts facts;
};

/// For a pipe: one line per song of tab-separated fields (path, title, artist, album, album
/// artist, track, length in seconds with three decimals, then the source of each of those six
/// facts: "tag", "name", "audio"), an unknown fact an empty field. Names are printed harmless,
/// so no field holds a tab or a line end.
std::string facts_lines(const std::vector<ListedFacts>& songs);

/// For a terminal: the same as a table with a heading, its columns aligned by terminal cells,
/// long texts cut with "…", the length as m:ss, the sources in one last column.
std::string facts_table(const std::vector<ListedFacts>& songs);
