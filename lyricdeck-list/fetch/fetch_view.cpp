/*
 * Turns fetch counts and song reports into text on two streams. ProgressLine keeps one status line
 * on out, redrawn with carriage returns at most every 250 ms. It wipes that line before a warning
 * or failure goes to err, so the two never share a line; drawn_ carries the width shown between
 * draw, clear and tick. SongLines writes every song's outcome to out and repeats failures on err.
 * progress_text estimates the time left from the pace so far.
 */
#include "fetch_view.h"

#include "core/list_text.h"
#include "core/shown_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Redrawn at most this often: enough to see it move, little for a slow terminal.
constexpr std::chrono::milliseconds redraw_every{250};

std::string shown_path(const Song& song, char separator) {
    return shown_text(relative_path(song.folder, song.media, separator));
}

// A remembered outcome reads as the words of the remembered answer: remembered_as not_found gives
// "remembered as not found".
std::string outcome_words(const SongReport& r) {
    switch (r.outcome) {
    case SongOutcome::found: return "found";
    case SongOutcome::plain_only: return "plain lyrics only";
    case SongOutcome::instrumental: return "instrumental";
    case SongOutcome::not_found: return "not found";
    case SongOutcome::failed: return "failed";
    case SongOutcome::no_facts: return "not asked, no title or artist";
    case SongOutcome::stopped: return "stopped";
    case SongOutcome::remembered: {
        SongReport as = r;
        as.outcome = r.remembered_as;
        return "remembered as " + outcome_words(as);
    }
    }
    return "failed";
}

void warn_failure(std::ostream& err, const Song& song, const SongReport& r, char separator) {
    if (r.outcome != SongOutcome::failed) return;
    err << "lyricdeck-list: no lyrics fetched for " << shown_path(song, separator) << ": " << shown_text(r.why) << '\n'
        << std::flush;
}

// 65 seconds give "1:05", and 600 give "10:00".
std::string minutes_seconds(long long seconds) {
    const long long m = seconds / 60;
    const long long s = seconds % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

std::string progress_text(const FetchCounts& c, std::chrono::milliseconds elapsed) {
    std::string text = "Lyrics: " + std::to_string(c.done) + "/" + std::to_string(c.total) + ", " +
                       std::to_string(c.found) + " found, " + std::to_string(c.not_found) + " not found";
    if (c.done > 0 && c.done < c.total) {
        // Assumes the remaining songs go at the pace so far: 5000 ms for 12 of 40 songs gives 5000
        // * 28 / 12 = 11666 ms, rounded up to 12 s, so "0:12 left". There is no estimate before
        // the first song ends or after the last.
        const long long left_ms = elapsed.count() * static_cast<long long>(c.total - c.done) / static_cast<long long>(c.done);
        text += ", " + minutes_seconds((left_ms + 999) / 1000) + " left";
    }
    return text;
}

std::string fetch_summary_text(const FetchEnd& end, const std::string& server) {
    const FetchCounts& c = end.counts;
    std::string text = "Lyrics from " + shown_text(server) + ": " + std::to_string(c.found) + " found";
    const std::pair<std::size_t, const char*> counts[] = {
        {c.plain_only, "plain lyrics only"},
        {c.instrumental, "instrumental"},
        {c.not_found, "not found"},
        {c.failed, "failed"},
        {c.remembered, "skipped because remembered"},
        {c.no_facts, "not asked (no title or artist)"},
    };
    for (const auto& [n, words] : counts) {
        // Zero counts are left out while found always shows, so 3 found and 2 not found read "3
        // found, 2 not found.".
        if (n > 0) text += ", " + std::to_string(n) + ' ' + words;
    }
    text += ".\n";
    // done counts only songs that ended, not stopped ones.
    if (end.stopped) text += "Stopped after " + std::to_string(c.done) + " of " + std::to_string(c.total) + " songs.\n";
    return text;
}

ProgressLine::ProgressLine(std::ostream& out, std::ostream& err, char separator)
    : out_(out), err_(err), separator_(separator), started_(Clock::now()) {}

void ProgressLine::draw(const FetchCounts& counts) {
    last_draw_ = Clock::now();
    const std::string text =
        progress_text(counts, std::chrono::duration_cast<std::chrono::milliseconds>(last_draw_ - started_));
    // Spaces over what is left of a longer line before; the text is ASCII, a column a byte.
    out_ << '\r' << text << std::string(drawn_ > text.size() ? drawn_ - text.size() : 0, ' ') << '\r' << std::flush;
    // Remembered so the next draw or clear knows how many columns to cover.
    drawn_ = text.size();
}

void ProgressLine::clear() {
    // With nothing drawn there is nothing to wipe, so clear can be called any number of times.
    if (drawn_ == 0) return;
    out_ << '\r' << std::string(drawn_, ' ') << '\r' << std::flush;
    drawn_ = 0;
}

void ProgressLine::song_done(const Song& song, const SongReport& report, const FetchCounts&) {
    // Other outcomes show only in the counts. A failure wipes the line first so its warning gets a
    // line of its own, and the next tick redraws the line at once.
    if (report.outcome != SongOutcome::failed) return;
    clear();
    warn_failure(err_, song, report, separator_);
}

void ProgressLine::tick(const FetchCounts& counts) {
    // Draws at once when nothing is shown, which includes right after a clear; otherwise at most
    // every 250 ms.
    if (drawn_ == 0 || Clock::now() - last_draw_ >= redraw_every) draw(counts);
}

void ProgressLine::warning(const std::string& text) {
    clear();
    err_ << "lyricdeck-list: " << shown_text(text) << '\n' << std::flush;
}

SongLines::SongLines(std::ostream& out, std::ostream& err, char separator)
    : out_(out), err_(err), separator_(separator) {}

void SongLines::song_done(const Song& song, const SongReport& report, const FetchCounts&) {
    // Every outcome gets a line on out; a failure also goes to err through warn_failure.
    out_ << outcome_words(report) << ": " << shown_path(song, separator_) << '\n' << std::flush;
    warn_failure(err_, song, report, separator_);
}

void SongLines::warning(const std::string& text) { err_ << "lyricdeck-list: " << shown_text(text) << '\n' << std::flush; }
