// What an LRCLIB record gives a song, and which of a search's records fits it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lrclib_answer.h"

/// What a record holds for the song.
enum class RecordKind { synced, plain_only, instrumental, empty };

/// Timed lyrics first; then whether the song is marked instrumental or has untimed lyrics only.
RecordKind kind_of(const LyricsRecord& record);

/// The search record that fits a song of `seconds` (none: any length): within 2 s of it, those
/// with timed lyrics before the rest, then the nearest in length, then the first. None when no
/// record is within the window.
std::optional<LyricsRecord> choose_from_search(std::vector<LyricsRecord> records, std::optional<std::uint32_t> seconds);
