// Which file names the list takes: media files by their extension, and LRC files beside them.
#pragma once

#include <string_view>

/// The media extensions looked for, for messages: "mp3, flac, ...".
extern const std::string_view media_extensions_text;

/// The ASCII letter `c` in lower case; any other byte as it is.
char fold_ascii(char c);

/// Whether `a` and `b` are equal, ignoring the case of ASCII letters only.
bool equal_folded(std::string_view a, std::string_view b);

/// The name without its last extension ("a.b.mp3" gives "a.b"); the whole name when it has none
/// or when it only starts with a dot (".mp3").
std::string_view name_stem(std::string_view name);

/// Whether `name` is a media file the player is given: mp3, flac, ogg, opus, m4a, aac, wav or
/// wma, in any case.
bool is_media_name(std::string_view name);

/// Whether `name` ends in ".lrc" in any case, with something before it.
bool is_lyrics_name(std::string_view name);

/// Whether a path can stand on one line of the list as the player reads it: no line feed, and
/// no Ctrl+Z, which ends the list for the player.
bool fits_on_a_line(std::string_view path);
