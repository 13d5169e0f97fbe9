// LRCLIB's answers read from their JSON: the one place that knows the record's shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One LRCLIB record; a null or absent text is empty, a null or absent duration none.
struct LyricsRecord {
    std::string title;
    std::string artist;
    std::string album;
    std::optional<double> seconds;
    bool instrumental = false;
    std::string plain;
    std::string synced;
};

/// A body read as records, or (`error` not empty) why it is not what LRCLIB sends.
struct ReadRecords {
    std::vector<LyricsRecord> records;
    std::string error;
};

/// The record that /api/get sends: one JSON object whose known fields each hold their type or
/// null. Anything else (not JSON, not an object, a number where text belongs) is an error.
ReadRecords read_record(std::string_view body);

/// The records that /api/search sends: a JSON array of such objects.
ReadRecords read_search(std::string_view body);
