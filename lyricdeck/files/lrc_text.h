// Lyric lines written back as LRC text, for what the desktop shows of a song.
#pragma once

#include <string>
#include <vector>

#include "lyrics.h"

/// One "[mm:ss.xx]text" line per lyric line, in the order given, each ending in a line feed;
/// the tag is made from the line's time in ms (a time before 0 reads as 0).
std::string lrc_text(const std::vector<linelrc>& lines);
