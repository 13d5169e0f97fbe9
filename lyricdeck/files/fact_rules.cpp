// The rules that every container's facts reader shares: how a tag's text, track and the
// stream's length become facts, and how one tag stands in for another.
#include <string>
#include <vector>

#include "fact_readers.h"
#include "platform/text_decoding.h"

namespace {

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
    // Whole seconds and the rest apart, so that no count overflows; a length past what ms can
    // count is no length.
    if (rate == 0 || count / rate > ~std::uint64_t{0} / 1000 - 1) return 0;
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

std::vector<std::string> legacy_fields_text(const std::vector<std::string_view>& fields) {
    // One text of a line each: line feeds stand alone in every encoding the decoder knows.
    std::string joined;
    for (std::string_view field : fields) {
        while (!field.empty() && is_blank(field.back())) field.remove_suffix(1);
        for (const char c : field) joined += c == '\n' ? ' ' : c;
        joined += '\n';
    }
    const std::string text = legacy_field_to_utf8(joined);
    std::vector<std::string> out;
    for (std::size_t from = 0, end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from)) {
        out.push_back(text.substr(from, end - from));
    }
    out.resize(fields.size());
    return out;
}
