// How the fetch shows itself: a line redrawn in place on a terminal, one line per song
// elsewhere, and the summary at the end.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "fetch_run.h"

/// On a terminal: "Lyrics: done/total, found, not found, time left" redrawn in place at most
/// four times a second; failures as warnings above it.
class ProgressLine : public FetchView {
public:
    ProgressLine(std::ostream& out, std::ostream& err, char separator);
    void song_done(const Song& song, const SongReport& report, const FetchCounts& counts) override;
    void tick(const FetchCounts& counts) override;
    void warning(const std::string& text) override;
    /// Takes the line away, leaving the cursor where it was before the first draw.
    void clear();

private:
    void draw(const FetchCounts& counts);

    std::ostream& out_;
    std::ostream& err_;
    char separator_;
    std::size_t drawn_ = 0;  // columns of the line shown
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point last_draw_{};
};

/// Elsewhere (a pipe, a file): one line per song, "found: path", "not found: path", ...;
/// failures also as warnings.
class SongLines : public FetchView {
public:
    SongLines(std::ostream& out, std::ostream& err, char separator);
    void song_done(const Song& song, const SongReport& report, const FetchCounts& counts) override;
    void tick(const FetchCounts&) override {}
    void warning(const std::string& text) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    char separator_;
};

/// The progress line's text: "Lyrics: 12/40, 9 found, 3 not found, 0:05 left" (time left once
/// songs are done).
std::string progress_text(const FetchCounts& counts, std::chrono::milliseconds elapsed);

/// What the fetch came to, for the end: each non-zero count, found always.
std::string fetch_summary_text(const FetchEnd& end, const std::string& server);
