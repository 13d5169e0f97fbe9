// Song facts as one line of text, "title=Tide (tag) | track=7 (name) | ms=3000 (audio)", the
// facts that are known only, so that tests compare them whole and show what differs.
#pragma once

#include <string>

#include "files/song_facts.h"

inline std::string fact_source_name(FactSource from) {
    switch (from) {
        case FactSource::tag: return "tag";
        case FactSource::name: return "name";
        case FactSource::audio: return "audio";
        case FactSource::none: break;
    }
    return "none";
}

inline std::string facts_text(const SongFacts& facts) {
    std::string out;
    const auto add = [&](const char* what, const std::string& value, FactSource from) {
        if (from == FactSource::none) return;
        out += (out.empty() ? "" : " | ") + std::string(what) + "=" + value + " (" + fact_source_name(from) + ")";
    };
    add("title", facts.title.text, facts.title.from);
    add("artist", facts.artist.text, facts.artist.from);
    add("album", facts.album.text, facts.album.from);
    add("album artist", facts.album_artist.text, facts.album_artist.from);
    add("track", std::to_string(facts.track), facts.track_from);
    add("ms", std::to_string(facts.length_ms), facts.length_from);
    return out;
}
