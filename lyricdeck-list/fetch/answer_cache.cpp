/*
 * Keeps the service's recent answers in memory and in an append-only text file: a header line,
 * then one line per answer holding seconds, answer word and key, separated by tabs. The
 * constructor loads every line, and a later line for a key replaces an earlier one. If the header
 * or any line is off, it drops the whole file and renames it aside. recall reads only the map;
 * remember updates the map and appends a flushed line, opening the file on first use. Once writing
 * fails, or an unreadable file cannot be moved, failed_ leaves the file untouched for the rest of
 * the run.
 */
#include "answer_cache.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Must match the first line exactly. remember writes it only into a file it finds missing.
constexpr std::string_view header = "lyricdeck remembered answers 1";

// A field separator that no name holds after escaping.
constexpr char unit = '\t';

// The one table used both ways: read_line turns a word back into its answer, and remember writes
// the word for an answer.
constexpr struct {
    Remembered answer;
    std::string_view word;
} words[] = {
    {Remembered::not_found, "not-found"},
    {Remembered::plain_only, "plain-only"},
    {Remembered::instrumental, "instrumental"},
};

// Names may hold tabs, line ends and backslashes; the line keeps none of them raw.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        // Backslash is doubled so that a name holding a backslash and a t becomes "\\t" and cannot
        // be read as an escaped tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One line: seconds, answer, key. False when it is not one this file writes.
bool read_line(std::string_view line, std::string& key, std::int64_t& when_s, Remembered& answer) {
    // The key is everything after the second tab, so the tabs cache_key puts between its fields
    // stay in it: "120\tnot-found\ts\tA\tB\t\t215" gives 120, not_found and key "s\tA\tB\t\t215".
    const std::size_t first = line.find(unit);
    const std::size_t second = first == std::string_view::npos ? first : line.find(unit, first + 1);
    // The seconds field must be 1 to 19 characters, each a digit.
    if (second == std::string_view::npos || first == 0 || first > 19) return false;
    when_s = 0;
    for (const char c : line.substr(0, first)) {
        if (c < '0' || c > '9') return false;
        when_s = when_s * 10 + (c - '0');
    }
    const std::string_view word = line.substr(first + 1, second - first - 1);
    bool known = false;
    for (const auto& w : words) {
        if (w.word == word) {
            answer = w.answer;
            known = true;
        }
    }
    key = line.substr(second + 1);
    return known && !key.empty();
}

// The first free "<file>.damaged", "<file>.1.damaged", ...
fs::path set_aside_name(const fs::path& file) {
    // After 1000 taken names, the next name is returned whether it is free or not.
    for (int n = 0;; ++n) {
        fs::path candidate = file;
        candidate += (n == 0 ? "" : "." + std::to_string(n)) + ".damaged";
        std::error_code ec;
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found || n > 1000) return candidate;
    }
}

}  // namespace

// Joins server, title, artist, album and seconds with tabs, each escaped so a tab inside a name
// cannot shift the fields: server "s", title "A", artist "B", no album and 215 seconds give
// "s\tA\tB\t\t215". Without seconds the key ends in a tab.
std::string cache_key(std::string_view server, const LyricsQuery& query) {
    std::string key = escaped(server);
    for (const std::string* fact : {&query.title, &query.artist, &query.album}) (key += unit) += escaped(*fact);
    return (key += unit) += query.seconds ? std::to_string(*query.seconds) : "";
}

AnswerCache::AnswerCache(fs::path file, std::vector<std::string>& warnings) : file_(std::move(file)) {
    std::error_code ec;
    // No file yet: the cache starts empty, and remember later creates the file with its header.
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    bool whole = in.is_open() && std::getline(in, line) && line == header;
    std::string key;
    std::int64_t when_s = 0;
    Remembered answer{};
    while (whole && std::getline(in, line)) {
        if (!read_line(line, key, when_s, answer)) {
            whole = false;
            break;
        }
        // For a duplicate key the later line wins, since lines are appended in the order the
        // answers came.
        entries_[key] = {when_s, answer};
    }
    // bad() catches a read error partway through; reaching the end of the file is fine.
    if (whole && !in.bad()) return;
    entries_.clear();
    in.close();
    // Renaming the file aside lets the next remember begin a new file at the same path. If the
    // rename fails, failed_ stops all writing so the unread file is never appended to.
    const fs::path aside = set_aside_name(file_);
    fs::rename(file_, aside, ec);
    warnings.push_back("the remembered answers in " + file_.u8string() + " could not be read; " +
                       (ec ? "they are left out this time (" + ec.message() + ")"
                           : "the file is kept as " + aside.u8string() + " and a new one begun"));
    if (ec) failed_ = true;
}

std::optional<Remembered> AnswerCache::recall(const std::string& key, std::int64_t now_s) const {
    const auto it = entries_.find(key);
    // Answers dated in the future are ignored too. An answer stored at 100 holds while now_s is at
    // most 100 + 604800 and is gone one second later.
    if (it == entries_.end() || now_s - it->second.when_s > remembered_for_s || it->second.when_s > now_s) {
        return std::nullopt;
    }
    return it->second.answer;
}

void AnswerCache::remember(const std::string& key, Remembered answer, std::int64_t now_s,
                           std::vector<std::string>& warnings) {
    // The map is updated even when the file cannot be, so the same song is still not asked twice
    // in this run.
    entries_[key] = {now_s, answer};
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // Errors from create_directories are ignored; a failed open then shows up as the failed
        // write below.
        fs::create_directories(file_.parent_path(), ec);
        // Checked before opening, because opening in append mode creates the file: only a file
        // made now gets the header.
        const bool fresh = fs::symlink_status(file_, ec).type() == fs::file_type::not_found;
        out_.open(file_, std::ios::binary | std::ios::app);
        if (fresh) out_ << header << '\n';
    }
    std::string line = std::to_string(now_s);
    for (const auto& w : words) {
        if (w.answer == answer) (line += unit) += w.word;
    }
    ((line += unit) += key) += '\n';
    // Flushed per line: whole lines reach the file as they come, and an end by Ctrl+C loses none.
    if (!(out_ << line << std::flush)) {
        // Set once, so the warning is given once and later answers go only to the map.
        failed_ = true;
        warnings.push_back("cannot remember answers in " + file_.u8string() + "; they will be asked again next time");
    }
}
