// What is asked of LRCLIB for one song, and the URLs that ask it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/song_facts.h"

/// The facts sent for one song: title and artist always, album and length when known.
struct LyricsQuery {
    std::string title;
    std::string artist;
    std::string album;                    // empty: not sent
    std::optional<std::uint32_t> seconds;  // the length rounded to whole seconds
};

/// The query for a song, or none when it would send nothing worth asking: no title or no artist
/// (placeholders count as none). The album is sent only when it comes from the tags, never
/// guessed from a folder's name.
std::optional<LyricsQuery> query_of(const SongFacts& facts);

/// `text` with every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
std::string url_encoded(std::string_view text);

/// The exact-match URL: /api/get with the title, artist, the album when `with_album` and known,
/// and the length when known. `server` has no trailing slash.
std::string get_url(std::string_view server, const LyricsQuery& query, bool with_album);

/// The search URL: /api/search by title and artist.
std::string search_url(std::string_view server, const LyricsQuery& query);
