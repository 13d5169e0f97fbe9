// A song's facts from the way people name files, and the texts that only stand in for a fact.
#pragma once

#include <string_view>

#include "song_fact_record.h"

/// Fills what `facts` lacks from `listed_path`: "Artist - Title.ext", "NN - Title.ext" or
/// "NN Title.ext" inside "Artist/Album/", and "Artist - Album/NN Title.ext".
void facts_from_name(SongFacts& facts, std::string_view listed_path);

/// Whether a tag's text only stands in for a missing fact ("Unknown Artist", "Track 7", "").
bool is_placeholder(std::string_view text);
