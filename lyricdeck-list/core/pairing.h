// Pairing each media file with the lyrics file beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "song.h"

/// The form in which two names are the same file name: they are when their keys are equal.
using NameKey = std::string (*)(std::string_view name);

/// A song for each media file among `files`, paired with the LRC file in its folder whose name
/// is the media name's stem or the whole media name (its extension in any case), followed by
/// ".lrc" in any case; names compare by `key`. Exact ".lrc" wins over other cases, the stem over
/// the whole name, and among equals the smallest name. Songs come in `files`' order.
std::vector<Song> pair_songs(const std::vector<FoundFile>& files, NameKey key);
