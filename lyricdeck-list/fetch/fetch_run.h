// Fetching lyrics for the songs of a list that have none: a few asking threads, and the calling
// thread taking their reports one by one (files named in the list, answers remembered, the view
// told), so that memory does not grow with the number of songs.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/song.h"
#include "files/song_facts.h"
#include "http_client.h"
#include "polite_client.h"

/// What became of one song.
enum class SongOutcome {
    found,         // its .lrc is written
    plain_only,    // the service has only untimed lyrics
    instrumental,  // the service marks it instrumental
    not_found,
    failed,        // `why` says what went wrong
    remembered,    // not asked: the service's last answer is recent (`remembered_as`)
    no_facts,      // not asked: no title or artist known
    stopped,       // not asked, or its answer cut short, because the run stops
};

/// How many songs ended which way, of `total` to be fetched.
struct FetchCounts {
    std::size_t total = 0;
    std::size_t done = 0;
    std::size_t found = 0;
    std::size_t plain_only = 0;
    std::size_t instrumental = 0;
    std::size_t not_found = 0;
    std::size_t failed = 0;
    std::size_t remembered = 0;
    std::size_t no_facts = 0;
};

/// One song's end, for the view.
struct SongReport {
    std::size_t song = 0;  // its index in the songs
    SongOutcome outcome = SongOutcome::failed;
    SongOutcome remembered_as = SongOutcome::not_found;
    std::string why;
};

/// Who shows the fetch as it goes; called on the fetching thread only.
class FetchView {
public:
    virtual ~FetchView() = default;
    /// One song has ended.
    virtual void song_done(const Song& song, const SongReport& report, const FetchCounts& counts) = 0;
    /// A few times a second while songs are being asked.
    virtual void tick(const FetchCounts& counts) = 0;
    /// Something the user should read (a cache that could not be read, ...).
    virtual void warning(const std::string& text) = 0;
};

/// Where to ask, how, and where the results go.
struct FetchSettings {
    std::string server;      // "https://lrclib.net", no trailing slash
    bool ask_again = false;  // ignore remembered answers
    std::string user_agent;
    HttpLimits limits;                     // `stop` unused: see fetch_lyrics
    Politeness politeness;
    int in_flight = 4;                     // songs asked at once
    std::optional<std::filesystem::path> kept_folder;    // lyrics for folders that cannot be written
    std::optional<std::filesystem::path> answers_file;   // the remembered answers
    SongFacts (*facts)(const std::string& path, std::string_view listed_path) = song_facts;
};

/// How the fetch ended: counts, whether the user stopped it, and, when the service could not be
/// reached at all, why (the run then stopped at once).
struct FetchEnd {
    FetchCounts counts;
    bool stopped = false;
    std::string unreachable;
};

/// Fetches timed lyrics for each song under `top` that has none, writing `<stem>.lrc` beside it
/// (or below the kept folder, the song's lyrics path then made absolute) and marking the song as
/// having lyrics. Nothing is sent for songs without a title or artist. Setting `stop` (from a
/// signal handler too) ends the asking at once; what was written stays.
FetchEnd fetch_lyrics(std::vector<Song>& songs, const std::filesystem::path& top, const FetchSettings& settings,
                      const std::atomic<bool>& stop, FetchView& view);
