#include "song_facts.h"

#include <algorithm>

#include "fact_readers.h"
#include "platform/text_decoding.h"

namespace {

// Enough of a file's start to tell its container.
constexpr std::size_t head_size = 16;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

void fill(FactText& into, const FactText& from) {
    if (into.from == FactSource::none) into = from;
}

}  // namespace

void add_tag_text(FactText& field, std::string_view value) {
    value = trimmed(value);
    if (is_placeholder(value)) return;
    if (field.from != FactSource::none) field.text += "; ";
    field.text += value;
    field.from = FactSource::tag;
}

void add_tag_track(SongFacts& facts, std::uint64_t track) {
    if (facts.track_from != FactSource::none || track == 0 || track > 0xFFFF) return;
    facts.track = static_cast<std::uint32_t>(track);
    facts.track_from = FactSource::tag;
}

void add_tag_track(SongFacts& facts, std::string_view text) {
    text = trimmed(text);
    std::uint64_t track = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        track = track * 10 + static_cast<unsigned>(text[digits] - '0');
    }
    // "7", "07", "7/12"; not "7b" nor a year.
    if (digits > 0 && (digits == text.size() || text[digits] == '/')) add_tag_track(facts, track);
}

void set_audio_length(SongFacts& facts, std::uint64_t ms) {
    if (ms == 0) return;
    facts.length_ms = ms;
    facts.length_from = FactSource::audio;
}

std::uint64_t units_to_ms(std::uint64_t count, std::uint64_t rate) {
    if (rate == 0) return 0;
    // Whole seconds and the rest apart, so that no count overflows.
    return count / rate * 1000 + count % rate * 1000 / rate;
}

void fill_missing(SongFacts& into, const SongFacts& from) {
    fill(into.title, from.title);
    fill(into.artist, from.artist);
    fill(into.album, from.album);
    fill(into.album_artist, from.album_artist);
    if (into.track_from == FactSource::none) {
        into.track = from.track;
        into.track_from = from.track_from;
    }
    if (into.length_from == FactSource::none) {
        into.length_ms = from.length_ms;
        into.length_from = from.length_from;
    }
}

std::string legacy_field_text(std::string_view bytes) {
    while (!bytes.empty() && is_blank(bytes.back())) bytes.remove_suffix(1);
    return legacy_field_to_utf8(bytes);
}

SongFacts facts_from_tags(TagSource& in) {
    SongFacts facts;
    std::string head;
    if (!in.read(0, std::min<std::uint64_t>(in.size(), head_size), head)) return facts;
    const auto starts = [&](std::size_t at, std::string_view magic) { return head.compare(at, magic.size(), magic) == 0; };
    if (starts(0, "fLaC")) {
        flac_facts(in, 0, facts);
    } else if (starts(0, "OggS")) {
        ogg_facts(in, facts);
    } else if (head.size() >= 8 && starts(4, "ftyp")) {
        mp4_facts(in, facts);
    } else if (head.size() >= 12 && starts(0, "RIFF") && starts(8, "WAVE")) {
        wav_facts(in, facts);
    } else if (is_asf(head)) {
        asf_facts(in, facts);
    }
    return facts;
}

SongFacts song_facts(const std::string& path, std::string_view listed_path) {
    SongFacts facts;
    FileParts file;
    if (file.open(path)) {
        TagFile in(file);
        facts = facts_from_tags(in);
    }
    facts_from_name(facts, listed_path);
    return facts;
}
