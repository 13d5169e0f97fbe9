// The one record of what a song is, and where each of its facts came from.
#pragma once

#include <cstdint>
#include <string>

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
