// Lyric lines written back as LRC text, for what the desktop shows of a song.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lyrics.h"

/// One "[mm:ss.xx]text" line per lyric line, in the order given, each ending in a line feed;
/// the tag is made from the line's time in ms (a time before 0 reads as 0). Whole lines only:
/// it stops before the first line that would take the text past `max_bytes`. Throws
/// std::bad_alloc when even that does not fit in memory.
std::string lrc_text(const std::vector<linelrc>& lines, std::size_t max_bytes);
