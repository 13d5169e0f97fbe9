// Generated lyrics for the load measurements: one big bilingual file, and a library of many
// song-sized files with a playlist. Deterministic, so every run reads the same bytes.
#pragma once

#include <cstddef>
#include <string>

/// Lyrics text of about `bytes` bytes from seed `seed`: metadata tags, CR LF lines of mixed
/// scripts, blank lines between verses, one line in nine followed by its translation under
/// the same stamp, and one verse in four written after the verse that follows it.
std::string generate_lyrics(std::size_t bytes, unsigned seed);

/// Lyrics text of about `bytes` bytes from seed `seed`: many songs back to back, each with its
/// own metadata tags and times that start again from zero after a few hundred lines, one line
/// in six carrying a second time tag in its text, as in a bilingual file with the translation
/// after the original.
std::string generate_songs_back_to_back(std::size_t bytes, unsigned seed);

/// Writes `big.lrc` (about `bytes` bytes) and a `list3.txt` naming it with a missing media
/// file into `dir`.
void write_big_file_corpus(const std::string& dir, std::size_t bytes);

/// Writes `songs.lrc` (about `bytes` bytes of songs back to back) and a `list3.txt` naming it
/// with a missing media file into `dir`.
void write_songs_back_to_back_corpus(const std::string& dir, std::size_t bytes);

/// Writes `songs` lyrics files of about `bytes_each` bytes and a `list3.txt` naming each with a
/// missing media file into `dir`; returns the total lyrics bytes.
std::size_t write_library_corpus(const std::string& dir, int songs, std::size_t bytes_each);

/// Writes `tiny.lrc`, about `bytes` bytes of the shortest timed lines ("[12:34]a", LF ends,
/// the minutes starting again every 6,000 lines), and a `list3.txt` naming it with a missing
/// media file into `dir`: a record per few bytes, the most memory a file can ask for.
void write_tiny_lines_corpus(const std::string& dir, std::size_t bytes);

/// Writes a library of `songs` entries into `dir`: three in four with a lyrics file of about
/// 1 KB, the rest naming a lyrics file that does not exist, all with missing media files, in
/// `dir/list3.txt`; and `dir/one/list3.txt`, a list of its first song alone.
void write_startup_library(const std::string& dir, int songs);
