// What a song is: its title, artist, album, album artist, track and length, read from its tags
// and stream headers (never its audio), or else from the way its path is named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tag_source.h"

/// Where one fact came from, so that a caller can decide how far to trust it.
enum class FactSource {
    none,   // not known: missing, or only a placeholder ("Unknown Artist", "Track 7")
    tag,    // the song's own tags
    name,   // its file or folder names
    audio,  // its stream headers (the length)
};

/// One text fact in UTF-8; empty exactly when `from` is none.
struct FactText {
    std::string text;
    FactSource from = FactSource::none;
};

/// Everything known of one song. Several values of one field are joined with "; ".
struct SongFacts {
    FactText title;
    FactText artist;
    FactText album;
    FactText album_artist;
    std::uint32_t track = 0;  // 0: not known
    FactSource track_from = FactSource::none;
    std::uint64_t length_ms = 0;  // 0: not known
    FactSource length_from = FactSource::none;
};

/// The facts that the tags and stream headers of the song in `in` hold, told by its first bytes
/// (MP3, ADTS AAC, FLAC, Ogg Vorbis and Opus, MP4, WAV, WMA); bounded reads only, never the
/// whole song.
/// A damaged or hostile file gives what was found before the damage.
SongFacts facts_from_tags(TagSource& in);

/// The facts of the regular file at `path`: its tags, then, for what they lack, `listed_path`
/// (the path as the list names it, folders with '/') named the way people name files.
SongFacts song_facts(const std::string& path, std::string_view listed_path);

/// Fills what `facts` lacks from `listed_path`: "Artist - Title.ext", "NN - Title.ext" or
/// "NN Title.ext" inside "Artist/Album/", and "Artist - Album/NN Title.ext".
void facts_from_name(SongFacts& facts, std::string_view listed_path);

/// Whether a tag's text only stands in for a missing fact ("Unknown Artist", "Track 7", "").
bool is_placeholder(std::string_view text);
