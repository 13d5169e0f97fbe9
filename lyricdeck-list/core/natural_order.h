// The order of the list: by folder, then by name, numbers in names by their value.
#pragma once

#include <string_view>
#include <vector>

#include "song.h"

/// Negative, zero or positive as `a` comes before, with or after `b`: runs of digits compare by
/// their value ("2 x" before "10 x"), other bytes ignoring the case of ASCII letters; names
/// equal so far by their bytes, so that only equal names compare equal.
int natural_compare(std::string_view a, std::string_view b);

/// Sorts songs by folder (a folder's own songs before its sub-folders', sub-folders by
/// `natural_compare` of their names), then by media name.
void order_songs(std::vector<Song>& songs);
