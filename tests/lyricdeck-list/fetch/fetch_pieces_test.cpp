// The fetch's pieces that need no network: what is asked, how the answers are read and chosen
// among, the .lrc text made of them, and the remembered answers on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fetch/answer_cache.h"
#include "fetch/lrc_file_text.h"
#include "fetch/lrclib_answer.h"
#include "fetch/lrclib_choice.h"
#include "fetch/lrclib_query.h"
#include "fetch/polite_client.h"

namespace fs = std::filesystem;

namespace {

SongFacts facts(FactText title, FactText artist, FactText album = {}, std::uint64_t length_ms = 0) {
    SongFacts f;
    f.title = std::move(title);
    f.artist = std::move(artist);
    f.album = std::move(album);
    f.length_ms = length_ms;
    f.length_from = length_ms > 0 ? FactSource::audio : FactSource::none;
    return f;
}

TEST(LyricsQuery, SendsTitleArtistAlbumFromTagsAndWholeSeconds) {
    const auto q = query_of(facts({"Tide", FactSource::tag}, {"Harbour", FactSource::name}, {"Low", FactSource::tag}, 181500));
    ASSERT_TRUE(q);
    EXPECT_EQ(get_url("https://x", *q, true), "https://x/api/get?track_name=Tide&artist_name=Harbour&album_name=Low&duration=182");
    EXPECT_EQ(get_url("https://x", *q, false), "https://x/api/get?track_name=Tide&artist_name=Harbour&duration=182");
    EXPECT_EQ(search_url("https://x", *q), "https://x/api/search?track_name=Tide&artist_name=Harbour");
}

TEST(LyricsQuery, SendsNothingWithoutTitleOrArtistAndNoAlbumGuessedFromAFolder) {
    EXPECT_FALSE(query_of(facts({"Tide", FactSource::tag}, {})));
    EXPECT_FALSE(query_of(facts({}, {"Harbour", FactSource::tag})));
    EXPECT_FALSE(query_of(facts({"Tide", FactSource::tag}, {"Unknown Artist", FactSource::tag})));
    const auto q = query_of(facts({"Tide", FactSource::name}, {"Harbour", FactSource::name}, {"Low", FactSource::name}));
    ASSERT_TRUE(q);
    EXPECT_EQ(get_url("http://h", *q, true), "http://h/api/get?track_name=Tide&artist_name=Harbour");
}

TEST(LyricsQuery, EncodesEveryReservedByteAndAnyScript) {
    EXPECT_EQ(url_encoded("A&B+C#D/E?F=G 'H\"%~-._"), "A%26B%2BC%23D%2FE%3FF%3DG%20%27H%22%25~-._");
    EXPECT_EQ(url_encoded("\xE6\x9C\x88 \xD0\x9C"), "%E6%9C%88%20%D0%9C");
}

TEST(LyricsAnswer, ReadsARecordWithNullsAndRefusesWrongTypes) {
    const ReadRecords ok = read_record(
        R"({"id":1,"trackName":"T","artistName":"A","albumName":null,"duration":181.5,"instrumental":false,)"
        R"("plainLyrics":null,"syncedLyrics":"[00:01.00] x"})");
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.records.at(0).album, "");
    EXPECT_EQ(ok.records.at(0).seconds, 181.5);
    EXPECT_EQ(ok.records.at(0).synced, "[00:01.00] x");
    for (const char* bad : {R"({"trackName":1})", R"({"duration":"181"})", R"({"instrumental":"no"})",
                            R"({"syncedLyrics":["x"]})", R"([{"id":1}])", R"({"id":1, "trackName": "cut)", ""}) {
        EXPECT_NE(read_record(bad).error, "") << bad;
    }
    EXPECT_NE(read_search(R"({"id":1})").error, "");
    EXPECT_NE(read_search(R"([{"id":1},{"duration":"x"}])").error, "");
    EXPECT_EQ(read_search("[]").records.size(), 0u);
}

LyricsRecord record(const char* synced, double seconds, const char* plain = "", bool instrumental = false) {
    LyricsRecord r;
    r.synced = synced;
    r.plain = plain;
    r.seconds = seconds;
    r.instrumental = instrumental;
    return r;
}

TEST(LyricsChoice, TakesTimedLyricsNearestInLengthWithinTwoSeconds) {
    const std::vector<LyricsRecord> records = {record("", 200, "plain"), record("far", 203.5), record("near", 198.6),
                                               record("nearer", 200.9), record("", 200, "", true)};
    EXPECT_EQ(choose_from_search(records, 200)->synced, "nearer");
    EXPECT_EQ(choose_from_search(records, 203)->synced, "far");
    EXPECT_FALSE(choose_from_search(records, 210));
    EXPECT_EQ(kind_of(*choose_from_search({record("", 200, "plain"), record("x", 230)}, 200)), RecordKind::plain_only);
    EXPECT_EQ(choose_from_search(records, std::nullopt)->synced, "far");
    EXPECT_EQ(kind_of(record("", 1, "", true)), RecordKind::instrumental);
    EXPECT_EQ(kind_of(record(" \n", 1)), RecordKind::empty);
}

TEST(LrcText, DropsTheOneBlankAfterEachTimeTagOnly) {
    EXPECT_EQ(lrc_file_text("[00:01.00] One\n[00:02.50]  Two spaced\n[00:03.00][00:09.00] Both\n[ar: x] y\n[00:10.00] "),
              "[00:01.00]One\n[00:02.50] Two spaced\n[00:03.00][00:09.00]Both\n[ar: x] y\n[00:10.00]\n");
    EXPECT_EQ(lrc_file_text("[01:02] \xE6\x9C\x88\r\n"), "[01:02]\xE6\x9C\x88\r\n");
}

TEST(RetryAfter, TakesSecondsCappedAndLeavesDatesToTheBackoff) {
    EXPECT_EQ(retry_after_ms("3", 60000), 3000);
    EXPECT_EQ(retry_after_ms(" 0 ", 60000), 0);
    EXPECT_EQ(retry_after_ms("86400", 60000), 60000);
    EXPECT_EQ(retry_after_ms("99999999999999999999", 60000), 60000);
    EXPECT_FALSE(retry_after_ms("Wed, 21 Oct 2026 07:28:00 GMT", 60000));
    EXPECT_FALSE(retry_after_ms("", 60000));
    EXPECT_FALSE(retry_after_ms("-1", 60000));
}

class Cache : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    const fs::path dir = fs::temp_directory_path() / ("lyricdeck-cache-test-" + std::to_string(getpid()));
    const fs::path file = dir / "sub" / "answers.txt";
    const std::string key = cache_key("https://x", {"T\tab", "A\nB", "", 200});
    std::vector<std::string> warnings;
};

TEST_F(Cache, RemembersAcrossRunsForAWeekAndKeysByEveryFact) {
    {
        AnswerCache cache(file, warnings);
        EXPECT_FALSE(cache.recall(key, 1000));
        cache.remember(key, Remembered::plain_only, 1000, warnings);
    }
    AnswerCache again(file, warnings);
    EXPECT_EQ(again.recall(key, 1000 + remembered_for_s), Remembered::plain_only);
    EXPECT_FALSE(again.recall(key, 1001 + remembered_for_s));
    EXPECT_FALSE(again.recall(cache_key("https://x", {"T\tab", "A\nB", "", 201}), 1000));
    EXPECT_FALSE(again.recall(cache_key("https://y", {"T\tab", "A\nB", "", 200}), 1000));
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(Cache, SetsADamagedFileAsideWithAWarningAndBeginsAnew) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "lyricdeck remembered answers 1\n1000\tnot-found\tk\nnot a line\n";
    AnswerCache cache(file, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("answers.txt.damaged"), std::string::npos) << warnings[0];
    EXPECT_FALSE(cache.recall("k", 1000));
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    cache.remember(key, Remembered::instrumental, 1000, warnings);
    EXPECT_EQ(AnswerCache(file, warnings).recall(key, 1000), Remembered::instrumental);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Cache, GoesOnWithoutRememberingWhereItCannotWrite) {
    std::ofstream(dir / "a file");
    AnswerCache blocked(dir / "a file" / "answers.txt", warnings);
    blocked.remember(key, Remembered::not_found, 1000, warnings);
    blocked.remember(key, Remembered::not_found, 1001, warnings);
    EXPECT_EQ(blocked.recall(key, 1001), Remembered::not_found);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot remember answers"), std::string::npos) << warnings[0];
}

}  // namespace
