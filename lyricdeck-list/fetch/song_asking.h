// The questions put to LRCLIB for one song, in order, and what they came to.
#pragma once

#include <string>
#include <string_view>

#include "http_client.h"
#include "lrclib_query.h"
#include "polite_client.h"

/// What the service gave for one song.
enum class Answer { found, plain_only, instrumental, not_found, failed, stopped };

/// The answer; the timed lyrics as sent when found; why, when failed (`failure` says whether
/// no answer came at all, and which way).
struct SongAnswer {
    Answer answer = Answer::failed;
    std::string synced;
    std::string why;
    HttpFailure failure = HttpFailure::none;
};

/// Asks for the song of `query`: /api/get with every fact; on a miss, again without the album
/// (when there was one); then /api/search by title and artist, taking the record whose length
/// fits. A status other than 200 and 404, or a body that is not LRCLIB's JSON, fails the song.
SongAnswer ask_for_song(PoliteClient& client, std::string_view server, const LyricsQuery& query);
