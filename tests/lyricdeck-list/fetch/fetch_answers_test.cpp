// The fetch against a stand-in LRCLIB on 127.0.0.1 that the test starts: each way an answer can
// go right or wrong costs at most its own song, and a service that is not there ends the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fetch/fetch_run.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stand-in, bounded in requests and lifetime, stopped with the test.
class Standin {
public:
    Standin(const fs::path& records, const fs::path& log) {
        const std::string command = "exec python3 '" LRCLIB_STANDIN "' '" + records.string() +
                                    "' --max-requests 200 --lifetime 60 --log '" + log.string() + "'";
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[64] = {};
        if (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) std::sscanf(line, "port %d", &port_);
        if (in != nullptr) std::fclose(in);
    }
    ~Standin() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The songs' facts, by their listed path: the fetch is told them instead of reading tags.
std::map<std::string, SongFacts>& facts_table() {
    static std::map<std::string, SongFacts> table;
    return table;
}

SongFacts facts_of(const std::string&, std::string_view listed) {
    const auto it = facts_table().find(std::string(listed));
    return it == facts_table().end() ? SongFacts{} : it->second;
}

// Records the view is told, by song name.
struct Seen : FetchView {
    std::map<std::string, SongOutcome> outcomes;
    std::map<std::string, SongOutcome> remembered_as;
    std::vector<std::string> warnings;
    void song_done(const Song& song, const SongReport& r, const FetchCounts&) override {
        outcomes[song.media] = r.outcome;
        if (r.outcome == SongOutcome::remembered) remembered_as[song.media] = r.remembered_as;
    }
    void tick(const FetchCounts&) override {}
    void warning(const std::string& text) override { warnings.push_back(text); }
};

const char* const records = R"json({
 "records": [
  {"id":1, "trackName":"Album Miss", "artistName":"Harbour", "albumName":"Their Album", "duration":200,
   "instrumental":false, "plainLyrics":"x", "syncedLyrics":"[00:01.00] Miss then hit\n[00:02.00] "},
  {"id":2, "trackName":"Search Only (Live)", "artistName":"Harbour", "albumName":"", "duration":230.0,
   "instrumental":false, "plainLyrics":null, "syncedLyrics":"[00:01.00] Too long"},
  {"id":3, "trackName":"Search Only (Remastered)", "artistName":"Harbour", "albumName":"", "duration":201.4,
   "instrumental":false, "plainLyrics":null, "syncedLyrics":"[00:01.00] Within the window"},
  {"id":4, "trackName":"Plain Words", "artistName":"Harbour", "albumName":"", "duration":200,
   "instrumental":false, "plainLyrics":"no times", "syncedLyrics":null},
  {"id":5, "trackName":"Quiet Piece", "artistName":"Harbour", "albumName":"", "duration":200,
   "instrumental":true, "plainLyrics":null, "syncedLyrics":null},
  {"id":6, "trackName":"Wrong Types", "artistName":"Harbour", "albumName":"", "duration":200,
   "instrumental":false, "plainLyrics":null, "syncedLyrics":"[00:01.00] x"},
  {"id":7, "trackName":"Busy Once", "artistName":"Harbour", "albumName":"", "duration":200,
   "instrumental":false, "plainLyrics":null, "syncedLyrics":"[00:01.00] After the wait"},
  {"id":8, "trackName":"Slow Answer", "artistName":"Harbour", "albumName":"", "duration":200,
   "instrumental":false, "plainLyrics":null, "syncedLyrics":"[00:01.00] Too late"}
 ],
 "misbehave": {
  "Broken Json": {"kind":"wrong_json"},
  "Wrong Types": {"kind":"wrong_types"},
  "Huge Body": {"kind":"oversize", "bytes":200000},
  "Slow Answer": {"kind":"slow", "seconds":4},
  "Reset Line": {"kind":"reset"},
  "Busy Once": {"kind":"busy", "times":1, "retry_after":"1"},
  "Server Error": {"kind":"status", "code":500}
 }
})json";

struct AnswerCase {
    const char* title;
    SongOutcome outcome;
    const char* lyrics;  // the .lrc written, or none
};

const AnswerCase cases[] = {
    {"Album Miss", SongOutcome::found, "[00:01.00]Miss then hit\n[00:02.00]\n"},
    {"Search Only", SongOutcome::found, "[00:01.00]Within the window\n"},
    {"Plain Words", SongOutcome::plain_only, nullptr},
    {"Quiet Piece", SongOutcome::instrumental, nullptr},
    {"Nowhere", SongOutcome::not_found, nullptr},
    {"Broken Json", SongOutcome::failed, nullptr},
    {"Wrong Types", SongOutcome::failed, nullptr},
    {"Huge Body", SongOutcome::failed, nullptr},
    {"Slow Answer", SongOutcome::failed, nullptr},
    {"Reset Line", SongOutcome::failed, nullptr},
    {"Server Error", SongOutcome::failed, nullptr},
    {"Busy Once", SongOutcome::found, "[00:01.00]After the wait\n"},
};

class FetchAnswers : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(here);
        fs::create_directories(top);
        std::ofstream(here / "records.json") << records;
        facts_table().clear();
        for (const AnswerCase& c : cases) add_song(c.title, "Harbour");
        add_song("No Artist", "");
        settings.user_agent = "lyricdeck-list test";
        settings.limits.connect_timeout_ms = 2000;
        settings.limits.total_timeout_ms = 1500;
        settings.limits.most_body_bytes = 64 * 1024;
        settings.politeness.first_backoff_ms = 200;
        settings.answers_file = here / "cache" / "answers.txt";
        settings.facts = facts_of;
    }
    void TearDown() override { fs::remove_all(here); }

    void add_song(const std::string& title, const std::string& artist) {
        const std::string media = title + ".mp3";
        std::ofstream(top / media) << "ID3";
        songs.push_back({{}, media, title + ".lrc"});
        SongFacts& f = facts_table()[media];
        f.title = {title, FactSource::tag};
        if (!artist.empty()) f.artist = {artist, FactSource::tag};
        f.album = {"My Album", FactSource::tag};
        f.length_ms = 200'300;
        f.length_from = FactSource::audio;
    }

    const fs::path here = fs::temp_directory_path() / ("lyricdeck-fetch-test-" + std::to_string(getpid()));
    const fs::path top = here / "music";
    const fs::path log = here / "requests.log";
    std::vector<Song> songs;
    FetchSettings settings;
    std::atomic<bool> stop{false};
};

TEST_F(FetchAnswers, EachAnswerCostsAtMostItsOwnSongAndMissesAreRemembered) {
    Standin standin(here / "records.json", log);
    ASSERT_NE(standin.port(), 0);
    settings.server = standin.url();
    Seen seen;
    const FetchEnd end = fetch_lyrics(songs, top, settings, stop, seen);
    EXPECT_EQ(end.unreachable, "");
    EXPECT_FALSE(end.stopped);
    for (const AnswerCase& c : cases) {
        const std::string media = std::string(c.title) + ".mp3";
        EXPECT_EQ(seen.outcomes[media], c.outcome) << c.title;
        const fs::path lrc = top / (std::string(c.title) + ".lrc");
        EXPECT_EQ(fs::exists(lrc), c.lyrics != nullptr) << c.title;
        if (c.lyrics != nullptr) {
            EXPECT_EQ(slurp(lrc), c.lyrics) << c.title;
        }
    }
    EXPECT_EQ(seen.outcomes["No Artist.mp3"], SongOutcome::no_facts);
    EXPECT_EQ(end.counts.found, 3u);
    EXPECT_EQ(end.counts.failed, 6u);
    EXPECT_EQ(end.counts.done, end.counts.total);
    for (const Song& s : songs) {
        const bool found = s.media == "Album Miss.mp3" || s.media == "Search Only.mp3" || s.media == "Busy Once.mp3";
        EXPECT_EQ(s.has_lyrics, found) << s.media;
    }

    const std::string asked = slurp(log);
    // Songs are asked side by side: their requests interleave, each song's in order.
    const std::size_t with_album = asked.find("/api/get?track_name=Album%20Miss&artist_name=Harbour&album_name=My%20Album&duration=200\n");
    const std::size_t without = asked.find("/api/get?track_name=Album%20Miss&artist_name=Harbour&duration=200\n");
    EXPECT_LT(with_album, without) << asked;
    EXPECT_NE(without, std::string::npos) << asked;
    EXPECT_NE(asked.find("/api/search?track_name=Search%20Only&artist_name=Harbour\n"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("No%20Artist"), std::string::npos) << asked;
    EXPECT_EQ(seen.warnings, std::vector<std::string>{});

    // Asked again: what had no timed lyrics is remembered and not sent; failures are asked again.
    for (Song& s : songs) s.has_lyrics = false;
    fs::remove(log);
    settings.politeness.most_tries = 1;
    Seen second;
    fetch_lyrics(songs, top, settings, stop, second);
    EXPECT_EQ(second.remembered_as, (std::map<std::string, SongOutcome>{{"Plain Words.mp3", SongOutcome::plain_only},
                                                                         {"Quiet Piece.mp3", SongOutcome::instrumental},
                                                                         {"Nowhere.mp3", SongOutcome::not_found}}));
    EXPECT_EQ(slurp(log).find("Nowhere"), std::string::npos);
    EXPECT_NE(slurp(log).find("Broken%20Json"), std::string::npos);
    // The written files were there already: left as they were, the song counted as failed.
    EXPECT_EQ(second.outcomes["Album Miss.mp3"], SongOutcome::failed);
    EXPECT_EQ(slurp(top / "Album Miss.lrc"), cases[0].lyrics);
}

TEST_F(FetchAnswers, AServiceThatIsNotThereEndsTheRunAtOnce) {
    // A port just given back: nothing listens there.
    { Standin gone(here / "records.json", log); settings.server = gone.url(); }
    Seen seen;
    const auto started = std::chrono::steady_clock::now();
    const FetchEnd end = fetch_lyrics(songs, top, settings, stop, seen);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_NE(end.unreachable, "");
    EXPECT_LT(end.counts.done, end.counts.total);
    EXPECT_EQ(end.counts.failed, 0u);
    for (const Song& s : songs) EXPECT_FALSE(fs::exists(top / s.lyrics)) << s.lyrics;
}

}  // namespace
