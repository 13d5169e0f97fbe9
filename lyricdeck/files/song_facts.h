// What a song is: its title, artist, album, album artist, track and length, read from its tags
// and stream headers (never its audio), or else from the way its path is named.
#pragma once

#include <string>
#include <string_view>

#include "name_facts.h"
#include "song_fact_record.h"
#include "tag_source.h"

/// The facts that the tags and stream headers of the song in `in` hold, told by its first bytes
/// (MP3, ADTS AAC, FLAC, Ogg Vorbis and Opus, MP4, WAV, WMA); bounded reads only, never the
/// whole song.
/// A damaged or hostile file gives what was found before the damage.
SongFacts facts_from_tags(TagSource& in);

/// The facts of the regular file at `path`: its tags, then, for what they lack, `listed_path`
/// (the path as the list names it, folders with '/') named the way people name files.
SongFacts song_facts(const std::string& path, std::string_view listed_path);
