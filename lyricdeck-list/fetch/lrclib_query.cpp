/*
 * Builds the LRCLIB request for a song. query_of decides from the song's facts whether to ask at
 * all and what to send. get_url and search_url turn that query into URLs whose values are each
 * percent-encoded by url_encoded.
 */
#include "lrclib_query.h"

namespace {

std::string& add_parameter(std::string& url, const char* name, std::string_view value) {
    // Each base URL ends in '?', so only the first parameter goes without '&'.
    url += url.back() == '?' ? "" : "&";
    return (url += name) += '=' + url_encoded(value);
}

}  // namespace

std::optional<LyricsQuery> query_of(const SongFacts& facts) {
    if (facts.title.from == FactSource::none || facts.artist.from == FactSource::none) return std::nullopt;
    if (is_placeholder(facts.title.text) || is_placeholder(facts.artist.text)) return std::nullopt;
    LyricsQuery query{facts.title.text, facts.artist.text, {}, std::nullopt};
    if (facts.album.from == FactSource::tag && !is_placeholder(facts.album.text)) query.album = facts.album.text;
    if (facts.length_from != FactSource::none && facts.length_ms > 0) {
        // Rounds to the nearest second, halves up: 215499 ms gives 215 and 215500 ms gives 216.
        query.seconds = static_cast<std::uint32_t>((facts.length_ms + 500) / 1000);
    }
    return query;
}

std::string url_encoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            ((out += '%') += hex[byte >> 4]) += hex[byte & 15];
        }
    }
    return out;
}

std::string get_url(std::string_view server, const LyricsQuery& query, bool with_album) {
    std::string url = std::string(server) + "/api/get?";
    add_parameter(url, "track_name", query.title);
    add_parameter(url, "artist_name", query.artist);
    // An empty album is left out even when `with_album` asks for it.
    if (with_album && !query.album.empty()) add_parameter(url, "album_name", query.album);
    if (query.seconds) add_parameter(url, "duration", std::to_string(*query.seconds));
    return url;
}

std::string search_url(std::string_view server, const LyricsQuery& query) {
    std::string url = std::string(server) + "/api/search?";
    add_parameter(url, "track_name", query.title);
    return add_parameter(url, "artist_name", query.artist);
}
