// Lyrics inside songs: what the tags of MP3, WAV, FLAC, Ogg and MP4 files hold, as lyric lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lyric_line.h"
#include "tag_source.h"

/// Lyrics found in a tag: lines timed by the tag itself, or a text that may be LRC.
struct TagLyrics {
    std::vector<linelrc> synced;  // each with text, in order of time
    std::string text;
};

/// What each container's tags hold, best first. A tag cut off or lying about a length gives
/// what was found before the lie. The ID3 readers keep only the lyrics that count: the first
/// SYLT with lines, else the first USLT holding timed lines.
std::vector<TagLyrics> id3_lyrics(TagSource& in, std::uint64_t at, std::uint64_t end);
std::vector<TagLyrics> wav_lyrics(TagSource& in);
std::vector<TagLyrics> flac_lyrics(TagSource& in);
std::vector<TagLyrics> ogg_lyrics(TagSource& in);
std::vector<TagLyrics> mp4_lyrics(TagSource& in);

/// The lyrics in the tags of the song that `in` holds, told by its first bytes (see
/// is_tagged_media): the timed lines of the first found lyrics that have any, in the order
/// of a lyrics file's lines. None when it holds no timed lyrics.
std::vector<linelrc> tag_lyric_lines(TagSource& in);

/// Whether the regular file at `path` is a tagged song (by its first bytes), and then the timed
/// lines in its tags; nothing when it is no song (or does not open), for the text reader.
std::optional<std::vector<linelrc>> lyrics_from_tags(const std::string& path);
