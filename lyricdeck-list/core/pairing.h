// Pairing each media file with the lyrics file beside it.
#pragma once

#include <vector>

#include "song.h"

/// A song for each media file among `files`, paired with the LRC file in its folder whose name
/// is the media name's stem or the whole media name, followed by ".lrc" in any case. Exact
/// ".lrc" wins over other cases and the stem over the whole name. `fold_case`: names that differ
/// only in the case of ASCII letters are the same file (Windows). Songs come in `files`' order.
std::vector<Song> pair_songs(const std::vector<FoundFile>& files, bool fold_case);
