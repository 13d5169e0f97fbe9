// Song facts from the way people name their files, and the texts that only stand in for a fact.
#include <array>
#include <string>

#include "name_facts.h"

namespace {

// One way of naming a song: a pattern for its file name (without the extension), and for the
// folder that holds it and the one above that ("" for any, or none). {track} is a number of one
// to three digits with the marks after it (" - ", ". ", "-", "_", " "); any other {field} is
// text up to what follows it in the pattern.
struct NameRule {
    std::string_view file;
    std::string_view folder;
    std::string_view above;
};

// The first rule that fits gives the facts.
constexpr std::array<NameRule, 5> name_rules = {{
    {"{track}{title}", "{artist} - {album}", ""},
    {"{track}{title}", "{album}", "{artist}"},
    {"{track}{title}", "", ""},
    {"{artist} - {title}", "", ""},
    {"{title}", "", ""},
}};

// Texts that taggers and rippers leave for a missing fact, in lower case; "#" stands for any
// number (with or without a space before it), or none.
constexpr std::array<std::string_view, 14> placeholders = {
    "unknown",     "unknown artist", "unknown album", "unknown title", "unknown track", "untitled#",
    "no title",    "<unknown>",      "[unknown]",     "track#",        "audio track#",  "audiotrack#",
    "new track#",  "piste#",
};

struct NameFields {
    std::string_view track, title, artist, album;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view* field_named(NameFields& fields, std::string_view name) {
    if (name == "title") return &fields.title;
    if (name == "artist") return &fields.artist;
    if (name == "album") return &fields.album;
    return nullptr;
}

// Whether `text` fits `pattern` whole, with what each field took.
bool fits(std::string_view pattern, std::string_view text, NameFields& fields) {
    while (!pattern.empty()) {
        if (pattern.front() != '{') {
            if (text.empty() || text.front() != pattern.front()) return false;
            pattern.remove_prefix(1);
            text.remove_prefix(1);
            continue;
        }
        const std::size_t close = pattern.find('}');
        const std::string_view name = pattern.substr(1, close - 1);
        pattern.remove_prefix(close + 1);
        if (name == "track") {
            std::size_t digits = 0;
            while (digits < text.size() && is_digit(text[digits])) ++digits;
            std::size_t marks = digits;
            while (marks < text.size() && (text[marks] == ' ' || text[marks] == '.' || text[marks] == '-' || text[marks] == '_')) ++marks;
            if (digits == 0 || digits > 3 || marks == digits) return false;
            fields.track = text.substr(0, digits);
            text.remove_prefix(marks);
            continue;
        }
        // The field ends where the pattern's next literal text first stands after it.
        const std::string_view literal = pattern.substr(0, pattern.find('{'));
        const std::size_t end = literal.empty() ? text.size() : text.find(literal, 1);
        if (end == 0 || end == std::string_view::npos) return false;
        if (std::string_view* field = field_named(fields, name)) *field = text.substr(0, end);
        text.remove_prefix(end);
    }
    return text.empty();
}

// A folder's name, unless it is none ("", ".", "..") or a drive ("C:").
bool is_folder_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.back() != ':';
}

bool fits_folder(std::string_view pattern, std::string_view folder, NameFields& fields) {
    return pattern.empty() || (is_folder_name(folder) && fits(pattern, folder, fields));
}

// The last part of `path` before its last separator, and `path` cut to before it.
std::string_view take_last_part(std::string_view& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    return part;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void fill_from_name(FactText& field, std::string_view text) {
    text = trimmed(text);
    if (field.from != FactSource::none || is_placeholder(text)) return;
    field.text = text;
    field.from = FactSource::name;
}

}  // namespace

bool is_placeholder(std::string_view text) {
    std::string lower(trimmed(text));
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    if (lower.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    for (const std::string_view placeholder : placeholders) {
        const bool numbered = placeholder.back() == '#';
        const std::string_view words = numbered ? placeholder.substr(0, placeholder.size() - 1) : placeholder;
        if (lower.compare(0, words.size(), words) != 0) continue;
        const std::string_view rest = std::string_view(lower).substr(words.size());
        if (rest.empty()) return true;
        if (numbered && rest.find_first_not_of(" 0123456789") == std::string_view::npos) return true;
    }
    return false;
}

void facts_from_name(SongFacts& facts, std::string_view listed_path) {
    std::string_view folders = listed_path;
    std::string_view file = take_last_part(folders);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    const std::string_view folder = take_last_part(folders);
    const std::string_view above = take_last_part(folders);
    for (const NameRule& rule : name_rules) {
        NameFields fields;
        if (!fits(rule.file, file, fields) || !fits_folder(rule.folder, folder, fields) ||
            !fits_folder(rule.above, above, fields)) {
            continue;
        }
        fill_from_name(facts.title, fields.title);
        fill_from_name(facts.artist, fields.artist);
        fill_from_name(facts.album, fields.album);
        if (facts.track_from == FactSource::none && !fields.track.empty()) {
            std::uint32_t track = 0;
            for (const char c : fields.track) track = track * 10 + static_cast<std::uint32_t>(c - '0');
            if (track > 0) {
                facts.track = track;
                facts.track_from = FactSource::name;
            }
        }
        return;
    }
}
