/*
 * Reads LRCLIB's JSON bodies into LyricsRecord values. Both entry points parse without exceptions,
 * then check each object field by field through record_of, so a field of the wrong type turns the
 * whole body into an error rather than a partial record.
 */
#include "lrclib_answer.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// A text field: its value, or why it is not one. Null and absent are both "no text".
bool read_text(const json& object, const char* name, std::string& out, std::string& error) {
    const auto it = object.find(name);
    // Null and absent leave `out` untouched, so the record's empty default stands.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string(name) + " is not text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

std::optional<LyricsRecord> record_of(const json& object, std::string& error) {
    if (!object.is_object()) {
        error = "a record is not a JSON object";
        return std::nullopt;
    }
    LyricsRecord record;
    // The first field of the wrong type stops the rest of the checks, and its name is the one that
    // `error` gives.
    if (!read_text(object, "trackName", record.title, error) || !read_text(object, "artistName", record.artist, error) ||
        !read_text(object, "albumName", record.album, error) || !read_text(object, "plainLyrics", record.plain, error) ||
        !read_text(object, "syncedLyrics", record.synced, error)) {
        return std::nullopt;
    }
    const auto duration = object.find("duration");
    if (duration != object.end() && !duration->is_null()) {
        if (!duration->is_number()) {
            error = "duration is not a number";
            return std::nullopt;
        }
        // Any JSON number is taken, whole or not: 215 reads as 215.0.
        record.seconds = duration->get<double>();
    }
    const auto instrumental = object.find("instrumental");
    if (instrumental != object.end() && !instrumental->is_null()) {
        if (!instrumental->is_boolean()) {
            error = "instrumental is not true or false";
            return std::nullopt;
        }
        record.instrumental = instrumental->get<bool>();
    }
    return record;
}

// With no callback and exceptions off, bad JSON gives a discarded value instead of a throw, and
// both callers test for it.
json parsed(std::string_view body) { return json::parse(body.begin(), body.end(), nullptr, false); }

}  // namespace

ReadRecords read_record(std::string_view body) {
    ReadRecords read;
    const json value = parsed(body);
    if (value.is_discarded()) {
        read.error = "the answer is not JSON";
    } else if (std::optional<LyricsRecord> record = record_of(value, read.error)) {
        read.records.push_back(std::move(*record));
    }
    return read;
}

ReadRecords read_search(std::string_view body) {
    ReadRecords read;
    const json value = parsed(body);
    if (value.is_discarded()) {
        read.error = "the answer is not JSON";
        return read;
    }
    if (!value.is_array()) {
        read.error = "the search answer is not a JSON array";
        return read;
    }
    for (const json& item : value) {
        // One bad item fails the whole search. The records read so far are dropped, so a non-empty
        // `error` never comes with records. An empty array gives neither records nor an error.
        std::optional<LyricsRecord> record = record_of(item, read.error);
        if (!record) {
            read.records.clear();
            return read;
        }
        read.records.push_back(std::move(*record));
    }
    return read;
}
