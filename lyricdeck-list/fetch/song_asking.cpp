#include "song_asking.h"

#include "lrclib_answer.h"
#include "lrclib_choice.h"

namespace {

std::string failure_words(const HttpAnswer& a) {
    if (a.failure == HttpFailure::too_large) return "the answer is larger than expected";
    return a.error.empty() ? "no answer" : a.error;
}

// The song's answer from one record; none for a record without anything, asked on.
std::optional<SongAnswer> answer_of(const LyricsRecord& record) {
    switch (kind_of(record)) {
    case RecordKind::synced: return SongAnswer{Answer::found, record.synced, {}, HttpFailure::none};
    case RecordKind::plain_only: return SongAnswer{Answer::plain_only, {}, {}, HttpFailure::none};
    case RecordKind::instrumental: return SongAnswer{Answer::instrumental, {}, {}, HttpFailure::none};
    case RecordKind::empty: break;
    }
    return std::nullopt;
}

// A failed request as the song's answer; none when a status to read came back.
std::optional<SongAnswer> unanswered(const HttpAnswer& a) {
    if (a.failure == HttpFailure::stopped) return SongAnswer{Answer::stopped, {}, {}, a.failure};
    if (a.failure != HttpFailure::none) return SongAnswer{Answer::failed, {}, failure_words(a), a.failure};
    if (a.status != 200 && a.status != 404) {
        return SongAnswer{Answer::failed, {}, "the service answered HTTP " + std::to_string(a.status), HttpFailure::none};
    }
    return std::nullopt;
}

}  // namespace

SongAnswer ask_for_song(PoliteClient& client, std::string_view server, const LyricsQuery& query) {
    for (const bool with_album : {true, false}) {
        if (!with_album && query.album.empty()) break;
        const HttpAnswer a = client.get(get_url(server, query, with_album));
        if (std::optional<SongAnswer> failed = unanswered(a)) return *failed;
        if (a.status == 404) continue;
        const ReadRecords read = read_record(a.body);
        if (!read.error.empty()) return {Answer::failed, {}, read.error, HttpFailure::none};
        if (std::optional<SongAnswer> given = answer_of(read.records.front())) return *given;
    }
    const HttpAnswer a = client.get(search_url(server, query));
    if (std::optional<SongAnswer> failed = unanswered(a)) return *failed;
    if (a.status == 404) return {Answer::not_found, {}, {}, HttpFailure::none};
    ReadRecords read = read_search(a.body);
    if (!read.error.empty()) return {Answer::failed, {}, read.error, HttpFailure::none};
    const std::optional<LyricsRecord> chosen = choose_from_search(std::move(read.records), query.seconds);
    if (chosen) {
        if (std::optional<SongAnswer> given = answer_of(*chosen)) return *given;
    }
    return {Answer::not_found, {}, {}, HttpFailure::none};
}
