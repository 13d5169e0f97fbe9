// The text of list3.txt: two lines per song, the lyrics path and then the media path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "song.h"

/// How the player of one system reads the list: the folder separator, the line end, and the
/// characters its media command cannot carry in a name.
struct ListStyle {
    char separator;
    std::string_view line_end;
    std::string_view refused;
};

/// A song left out of the list: its media path, and why.
struct Unlistable {
    std::string path;
    std::string why;
};

/// The path of `name` in `folder`, relative to the top folder, with `separator` between parts.
std::string relative_path(const std::vector<std::string>& folder, const std::string& name, char separator);

/// Takes out the songs whose paths cannot stand on a line of the list or that the player would
/// refuse; gives their media paths and the reasons.
std::vector<Unlistable> drop_unlistable(std::vector<Song>& songs, const ListStyle& style);

/// The list in `style`: for each song its lyrics path (absolute for lyrics kept apart), then its
/// media path, each ending in the line end; no blank lines and no byte-order mark.
std::string list_text(const std::vector<Song>& songs, const ListStyle& style);
