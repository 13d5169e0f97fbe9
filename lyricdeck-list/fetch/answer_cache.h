// Answers worth not asking again for a while: songs the service does not know, and songs it
// knows without timed lyrics. One file of lines, appended as the answers come.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lrclib_query.h"

/// What the service said of a song, as remembered.
enum class Remembered { not_found, plain_only, instrumental };

/// How long a remembered answer holds: a week, as the catalogue grows.
constexpr std::int64_t remembered_for_s = 7 * 24 * 3600;

/// The key of what was asked: the server and every fact sent.
std::string cache_key(std::string_view server, const LyricsQuery& query);

/// The remembered answers. Not thread-safe: one owner reads and appends.
class AnswerCache {
public:
    /// Reads `file` (none yet is fine). A file that cannot be read or does not hold what this
    /// writes is set aside under another name, with a warning in `warnings`, and a new one begun.
    explicit AnswerCache(std::filesystem::path file, std::vector<std::string>& warnings);
    /// The answer remembered for `key` at most remembered_for_s before `now_s`.
    std::optional<Remembered> recall(const std::string& key, std::int64_t now_s) const;

    /// Appends one answer, written through at once; a warning in `warnings` the first time the
    /// file cannot be written (the run goes on without remembering).
    void remember(const std::string& key, Remembered answer, std::int64_t now_s, std::vector<std::string>& warnings);

private:
    struct Entry {
        std::int64_t when_s;
        Remembered answer;
    };
    std::filesystem::path file_;
    std::unordered_map<std::string, Entry> entries_;
    std::ofstream out_;
    bool failed_ = false;
};
