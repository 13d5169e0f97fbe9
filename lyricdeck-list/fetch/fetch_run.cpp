#include "fetch_run.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "answer_cache.h"
#include "core/kept_lyrics.h"
#include "core/list_text.h"
#include "lrc_file_text.h"
#include "new_file.h"
#include "song_asking.h"

namespace fs = std::filesystem;

namespace {

// Wall-clock seconds, the same clock that stamps and ages the remembered answers.
std::int64_t now_s() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Only these three answers are remembered; found, failed, stopped and the rest are asked again on
// the next run.
std::optional<Remembered> to_remember(SongOutcome outcome) {
    switch (outcome) {
    case SongOutcome::not_found: return Remembered::not_found;
    case SongOutcome::plain_only: return Remembered::plain_only;
    case SongOutcome::instrumental: return Remembered::instrumental;
    default: return std::nullopt;
    }
}

// not_found falls through to the final return.
SongOutcome outcome_of(Remembered r) {
    switch (r) {
    case Remembered::plain_only: return SongOutcome::plain_only;
    case Remembered::instrumental: return SongOutcome::instrumental;
    case Remembered::not_found: break;
    }
    return SongOutcome::not_found;
}

// Failures that say the service is not there at all, rather than that one answer went wrong.
bool means_unreachable(HttpFailure f, bool any_answer_yet) {
    // A timeout counts as the service being gone only before any request has been answered. After
    // one has, a timeout is taken as one song's failure and the run goes on.
    return f == HttpFailure::no_host || f == HttpFailure::refused || f == HttpFailure::tls ||
           f == HttpFailure::bad_url || (f == HttpFailure::timed_out && !any_answer_yet);
}

// What the threads share; reports go from the askers to the fetching thread.
struct Shared {
    // client is built from limits(), which reads settings and halt. Both are declared above
    // client, so they are initialised before it.
    Shared(const std::vector<Song>& songs, const fs::path& top, const FetchSettings& settings)
        : songs(songs), top(top), settings(settings), client(settings.user_agent, limits(), settings.politeness) {}

    // The askers stop on the run's own flag: set by the user's stop, or when the service is gone.
    HttpLimits limits() {
        // A copy of settings.limits. The user's stop reaches requests only through halt, which
        // fetch_lyrics sets on its next wake, within about 100 ms.
        HttpLimits own = settings.limits;
        own.stop = &halt;
        return own;
    }

    const std::vector<Song>& songs;
    const fs::path& top;
    const FetchSettings& settings;
    std::atomic<bool> halt{false};
    PoliteClient client;
    // Indexes into songs of those without lyrics; filled before the askers start and only read
    // afterwards.
    std::vector<std::size_t> todo;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> any_answer{false};

    // Askers read and append the remembered answers as they go.
    std::mutex cache_mutex;
    // Null when no answers file is set; nothing is then recalled or remembered.
    AnswerCache* cache = nullptr;
    // Warnings from remember, guarded by cache_mutex and handed to the view by the calling thread.
    std::vector<std::string> cache_warnings;

    std::mutex mutex;
    std::condition_variable reported;
    std::deque<SongReport> reports;
    // Askers still running; the calling thread's loop ends when this reaches zero.
    std::size_t askers_left = 0;
    // The reason given by the first asker that found the service unreachable; later askers leave
    // it as it is.
    std::string unreachable;
    // A found song's lyrics path when kept apart, by song index; read with the report.
    std::deque<std::pair<std::size_t, std::string>> kept_paths;
};

// Puts the lyrics in place for song `index`: beside the song, else in the kept folder.
SongReport write_lyrics(Shared& s, std::size_t index, const std::string& synced) {
    const Song& song = s.songs[index];
    SongReport report{index, SongOutcome::found, SongOutcome::found, {}};
    const std::string text = lrc_file_text(synced);
    fs::path beside;
    try {
        // fs::u8path throws system_error when a name cannot be made into a path on this system;
        // the song then fails with that reason and no file is written.
        beside = s.top;
        for (const std::string& part : song.folder) beside /= fs::u8path(part);
        beside /= fs::u8path(song.lyrics);
    } catch (const std::system_error&) {
        return {index, SongOutcome::failed, SongOutcome::failed, "its name cannot be made on this system"};
    }
    // write_new_file does not replace a file: one already there is reported and left alone.
    NewFile written = write_new_file(beside, text);
    if (written.outcome == NewFileOutcome::written) return report;
    if (written.outcome == NewFileOutcome::exists) {
        return {index, SongOutcome::failed, SongOutcome::failed, song.lyrics + " is there already; it was left as it is"};
    }
    // Only a folder that cannot be written falls back to the kept folder; every other failure ends
    // here.
    if (written.outcome == NewFileOutcome::cannot_write && s.settings.kept_folder) {
        const fs::path kept = kept_lyrics_path(*s.settings.kept_folder, s.top, song);
        std::error_code ec;
        fs::create_directories(kept.parent_path(), ec);
        const std::string folder_error = written.error;
        written = write_new_file(kept, text);
        // A file already at the kept path counts as found, and its path is recorded like a new
        // one.
        if (written.outcome == NewFileOutcome::written || written.outcome == NewFileOutcome::exists) {
            // The path is queued before this song's report, so the calling thread applies it no
            // later than it handles the report.
            const std::lock_guard<std::mutex> lock(s.mutex);
            s.kept_paths.emplace_back(index, kept.u8string());
            return report;
        }
        // Keeps both reasons: the song's own folder and the kept folder.
        written.error = "its folder cannot be written (" + folder_error + "), nor " + kept.parent_path().u8string() +
                        " (" + written.error + ")";
    }
    return {index, SongOutcome::failed, SongOutcome::failed, "cannot write its lyrics: " + written.error};
}

SongReport asked_for(Shared& s, std::size_t index, const LyricsQuery& query) {
    SongReport report{index, SongOutcome::stopped, SongOutcome::stopped, {}};
    // No request is sent once halt is set; the song is reported as stopped and is not counted.
    if (s.halt) return report;
    const SongAnswer answer = ask_for_song(s.client, s.settings.server, query);
    if (answer.failure == HttpFailure::none) s.any_answer = true;
    if (means_unreachable(answer.failure, s.any_answer)) {
        const std::lock_guard<std::mutex> lock(s.mutex);
        // Only the first reason is kept. The song itself counts as stopped, so it is neither
        // remembered nor counted as failed.
        if (s.unreachable.empty()) s.unreachable = answer.why;
        s.halt = true;
        return report;
    }
    switch (answer.answer) {
    // Only a found answer writes a file, and its outcome then comes from the write.
    case Answer::found: return write_lyrics(s, index, answer.synced);
    case Answer::plain_only: report.outcome = SongOutcome::plain_only; break;
    case Answer::instrumental: report.outcome = SongOutcome::instrumental; break;
    case Answer::not_found: report.outcome = SongOutcome::not_found; break;
    case Answer::stopped: report.outcome = SongOutcome::stopped; break;
    case Answer::failed:
        report.outcome = SongOutcome::failed;
        report.why = answer.why;
        break;
    }
    return report;
}

SongReport fetch_one(Shared& s, std::size_t index) {
    const Song& song = s.songs[index];
    // no_facts covers both a path that cannot be built and facts that give no query, so nothing is
    // sent for either.
    SongReport report{index, SongOutcome::no_facts, SongOutcome::no_facts, {}};
    std::string listed;
    std::string path;
    try {
        listed = relative_path(song.folder, song.media, '/');
        fs::path where = s.top;
        for (const std::string& part : song.folder) where /= fs::u8path(part);
        path = (where / fs::u8path(song.media)).u8string();
    } catch (const std::system_error&) {
        return report;
    }
    const std::optional<LyricsQuery> query = query_of(s.settings.facts(path, listed));
    if (!query) return report;

    const std::string key = cache_key(s.settings.server, *query);
    // ask_again skips recall but still remembers the new answer below.
    if (!s.settings.ask_again && s.cache != nullptr) {
        const std::lock_guard<std::mutex> lock(s.cache_mutex);
        if (const std::optional<Remembered> r = s.cache->recall(key, now_s())) {
            // outcome is remembered and remembered_as is the recalled answer, so a song recalled
            // as plain_only reports remembered with remembered_as plain_only.
            return {index, SongOutcome::remembered, outcome_of(*r), {}};
        }
    }
    SongReport answered = asked_for(s, index, *query);
    // The cache lock is not held while asking, so askers wait on one another only for the map and
    // the file.
    if (const std::optional<Remembered> r = to_remember(answered.outcome); r && s.cache != nullptr) {
        const std::lock_guard<std::mutex> lock(s.cache_mutex);
        s.cache->remember(key, *r, now_s(), s.cache_warnings);
    }
    return answered;
}

void ask(Shared& s) {
    for (;;) {
        const std::size_t i = s.next++;
        if (s.halt || i >= s.todo.size()) break;
        SongReport report = fetch_one(s, s.todo[i]);
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.reports.push_back(std::move(report));
        // One wake per report, though the calling thread may take several reports at once.
        s.reported.notify_one();
    }
    const std::lock_guard<std::mutex> lock(s.mutex);
    // Decremented under the mutex the calling thread reads it under, with a notify so that
    // thread's wait ends at once.
    --s.askers_left;
    s.reported.notify_one();
}

void count(FetchCounts& c, SongOutcome o) {
    // stopped undoes this increment, so reports of found, stopped and not_found give done 2.
    ++c.done;
    switch (o) {
    case SongOutcome::found: ++c.found; break;
    case SongOutcome::plain_only: ++c.plain_only; break;
    case SongOutcome::instrumental: ++c.instrumental; break;
    case SongOutcome::not_found: ++c.not_found; break;
    case SongOutcome::failed: ++c.failed; break;
    case SongOutcome::remembered: ++c.remembered; break;
    case SongOutcome::no_facts: ++c.no_facts; break;
    case SongOutcome::stopped: --c.done; break;
    }
}

}  // namespace

FetchEnd fetch_lyrics(std::vector<Song>& songs, const fs::path& top, const FetchSettings& settings,
                      const std::atomic<bool>& stop, FetchView& view) {
    FetchEnd end;
    std::vector<std::string> warnings;
    std::optional<AnswerCache> cache;
    // Warnings from reading the answers file reach the view before any song is asked.
    if (settings.answers_file) cache.emplace(*settings.answers_file, warnings);
    for (const std::string& w : warnings) view.warning(w);
    warnings.clear();

    Shared s(songs, top, settings);
    s.cache = cache ? &*cache : nullptr;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (!songs[i].has_lyrics) s.todo.push_back(i);
    }
    end.counts.total = s.todo.size();

    // At least one asker and at most one per song: in_flight 4 with 2 songs gives 2 askers, and
    // in_flight 0 with 10 songs gives 1. No songs gives no askers, and the loop below ends on its
    // first pass.
    const std::size_t askers = std::min<std::size_t>(std::max(settings.in_flight, 1), s.todo.size());
    s.askers_left = askers;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < askers; ++i) threads.emplace_back(ask, std::ref(s));

    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        // The timeout lets the user's stop be seen, and tick be called, while no report arrives.
        s.reported.wait_for(lock, std::chrono::milliseconds(100), [&] { return !s.reports.empty() || s.askers_left == 0; });
        if (stop) s.halt = true;
        std::deque<SongReport> ready;
        // Both queues are swapped out under the lock and worked on after it is released, so askers
        // are not held up by the view.
        ready.swap(s.reports);
        std::deque<std::pair<std::size_t, std::string>> kept;
        kept.swap(s.kept_paths);
        // Read under the same lock as the swap: when no asker is left, this pass has taken every
        // report.
        const bool finished = s.askers_left == 0;
        lock.unlock();
        // Kept paths are applied first, so song_done sees the lyrics path where the file was
        // written.
        for (auto& [index, path] : kept) {
            songs[index].lyrics = std::move(path);
            songs[index].lyrics_kept_apart = true;
        }
        for (const SongReport& r : ready) {
            if (r.outcome == SongOutcome::found) songs[r.song].has_lyrics = true;
            count(end.counts, r.outcome);
            // Stopped songs are not shown to the view.
            if (r.outcome != SongOutcome::stopped) view.song_done(songs[r.song], r, end.counts);
        }
        {
            const std::lock_guard<std::mutex> cache_lock(s.cache_mutex);
            // Swapped under cache_mutex, the lock askers hold while they remember answers.
            warnings.swap(s.cache_warnings);
        }
        for (const std::string& w : warnings) view.warning(w);
        warnings.clear();
        view.tick(end.counts);
        lock.lock();
        if (finished && s.reports.empty()) break;
    }
    lock.unlock();
    // Every asker has already left its loop; join only waits for the threads to end.
    for (std::thread& t : threads) t.join();
    // Records the user's stop, not halt: a run halted by an unreachable service reports that
    // through unreachable instead.
    end.stopped = stop.load();
    end.unreachable = s.unreachable;
    return end;
}
