// The facts readers of each container, and the rules they share for the facts they fill.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "name_facts.h"
#include "song_fact_record.h"
#include "tag_source.h"

/// Adds one value of a text field found in a tag, in UTF-8: a placeholder or blank value is
/// passed over, and a value after the first is joined to it with "; ".
void add_tag_text(FactText& field, std::string_view value);

/// Takes the track number of a tag's text ("7", "07", "7/12"), unless one is known already.
void add_tag_track(SongFacts& facts, std::string_view text);
void add_tag_track(SongFacts& facts, std::uint64_t track);

/// Sets the length the stream headers tell, in ms; nothing for zero.
void set_audio_length(SongFacts& facts, std::uint64_t ms);

/// `count` units of `rate` a second in ms, without overflow; zero for a zero rate or a length
/// too large to count.
std::uint64_t units_to_ms(std::uint64_t count, std::uint64_t rate);

/// Fills each fact `into` lacks from `from` (one tag standing in for another).
void fill_missing(SongFacts& into, const SongFacts& from);

/// The short text fields of one legacy tag (ID3v1, RIFF INFO) as UTF-8, decoded together by the
/// rules for lyrics files (one guess of the encoding for the whole tag, from all its text):
/// UTF-8 or UTF-16 as such, other text in the encoding the system recognises, and else as
/// ISO 8859-1. Trailing NULs and spaces go.
std::vector<std::string> legacy_fields_text(const std::vector<std::string_view>& fields);

/// The readers of each container: each adds what its file's tags and headers hold.
/// `at` is where the container starts (after an ID3v2 tag in front of a FLAC stream).
void flac_facts(TagSource& in, std::uint64_t at, SongFacts& facts);
void ogg_facts(TagSource& in, SongFacts& facts);
void mp4_facts(TagSource& in, SongFacts& facts);
void wav_facts(TagSource& in, SongFacts& facts);
void asf_facts(TagSource& in, SongFacts& facts);
/// MPEG audio (MP3) and ADTS AAC, with their ID3v2 tag in front, ID3v1 or APE at the end.
void mpeg_facts(TagSource& in, SongFacts& facts);

/// The text facts of the ID3v2 tag at `at` (its "ID3"), within `end`; where the tag ends (`at`
/// when there is none).
std::uint64_t id3v2_facts(TagSource& in, std::uint64_t at, std::uint64_t end, SongFacts& facts);
/// The text facts of an ID3v1 tag in the last 128 bytes; whether there is one.
bool id3v1_facts(TagSource& in, SongFacts& facts);

/// Whether the ASF header object starts `head`.
bool is_asf(std::string_view head);
/// Whether `head` starts with an MPEG audio or ADTS frame header.
bool is_mpeg_frame(std::string_view head);
