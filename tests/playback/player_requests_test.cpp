#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "fake_test.h"
#include "playback/player_requests.h"
#include "playback/track_switch.h"
#include "state/shared_state.h"

namespace {

using ::testing::ElementsAre;

// Three songs of 3000 ms (the list starts with s2, whose lines come every 500 ms), steered
// through the desktop's requests as MPRIS or a media key sends them.
struct Case;

// At virtual time `t` the desktop sends `request`.
void at(std::uint64_t t, PlayerRequest request, long long position_ms = 0) {
    fake::clock.at(t, [request, position_ms] { fake::desktop.request(request, position_ms); });
}

class PlayerRequests : public FakeTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        FakeTest::SetUp();
        write_file("s2.lrc", "[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]four\n[00:02.50]five\n");
        std::vector<std::pair<std::string, std::string>> list;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "s" + std::to_string(i);
            list.emplace_back(name + ".lrc", name + ".wav");
            fake::media.file(name + ".wav", 3000);
        }
        write_playlist(list);
    }

    void play_until(std::uint64_t end) {
        fake::clock.end_at(end);
        fake::run_until_end(
            [] {
                start_desktop_controls(ask_player);
                T.read("list3");
                T.Play();
            },
            {turn_nxt_music});
    }

    // (time, file) of every open.
    static std::vector<std::pair<std::uint64_t, std::string>> opens() {
        std::vector<std::pair<std::uint64_t, std::string>> out;
        for (const auto& e : fake::media.log()) {
            if (e.command.rfind("open", 0) == 0) out.emplace_back(e.time, e.command.substr(6, e.command.find('"', 6) - 6));
        }
        return out;
    }
};

using Opens = std::vector<std::pair<std::uint64_t, std::string>>;

struct Case {
    const char* what;
    std::function<void()> script;
    std::uint64_t end;
    Opens opens;
    std::string picture;
    /// Commands that must have been sent, in this order (others may come between).
    std::vector<std::string> sent;
};

// The desktop's requests, and what the player made of them.
const Case cases[] = {
    {"next", [] { at(1000, PlayerRequest::next); }, 1500,
     {{0, "s2.wav"}, {1000, "s0.wav"}}, "", {"close music1"}},
    {"previous", [] { at(1000, PlayerRequest::previous); }, 1500,
     {{0, "s2.wav"}, {1000, "s1.wav"}}, "", {"close music1"}},
    {"two nexts 200 ms apart skip two songs",
     [] {
         at(1000, PlayerRequest::next);
         at(1200, PlayerRequest::next);
     },
     1500, {{0, "s2.wav"}, {1000, "s0.wav"}, {1200, "s1.wav"}}, "", {"close music1", "close music2"}},
    {"pause holds the song and its lines past its length",
     [] { at(1200, PlayerRequest::pause); }, 9000, {{0, "s2.wav"}},
     "\n   one\n   two\n", {"pause music1"}},
    {"resume plays the rest",
     [] {
         at(1200, PlayerRequest::pause);
         at(5000, PlayerRequest::resume);
     },
     7000, {{0, "s2.wav"}, {6780, "s0.wav"}}, "", {"pause music1", "resume music1"}},
    {"pause/resume twice",
     [] {
         at(1200, PlayerRequest::toggle_pause);
         at(5000, PlayerRequest::toggle_pause);
     },
     6000, {{0, "s2.wav"}}, "   two\n   three\n   four\n", {"pause music1", "resume music1"}},
    {"going back shows the lines due there",
     [] { at(2700, PlayerRequest::go_to, 1200); }, 2800, {{0, "s2.wav"}},
     "\n   one\n   two\n", {"play music1 from 1200"}},
    {"going ahead shows the lines due there",
     [] { at(300, PlayerRequest::go_to, 2200); }, 400, {{0, "s2.wav"}},
     "   two\n   three\n   four\n", {"play music1 from 2200"}},
    {"a switch while paused plays the next song",
     [] {
         at(1000, PlayerRequest::pause);
         at(2000, PlayerRequest::next);
     },
     4000, {{0, "s2.wav"}, {2000, "s0.wav"}}, "", {"pause music1", "close music1", "play music2"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

TEST_P(PlayerRequests, ActsOnTheSongAndItsLines) {
    const Case& c = GetParam();
    c.script();
    play_until(c.end);
    Opens seen = opens();
    // A request is taken at the next poll: 10 ms for a switch, one display pass (about 50 ms)
    // for the rest; an open within that of the time given counts as on time.
    for (std::size_t i = 0; i < seen.size() && i < c.opens.size(); ++i) {
        if (seen[i].first >= c.opens[i].first && seen[i].first <= c.opens[i].first + 60) seen[i].first = c.opens[i].first;
    }
    EXPECT_EQ(seen, c.opens) << c.what;
    if (c.opens.size() == 1) {
        EXPECT_EQ(fake::console.picture(), c.picture) << c.what;
    }
    const std::vector<std::string> commands = fake::media.commands();
    auto from = commands.begin();
    for (const std::string& command : c.sent) {
        from = std::find(from, commands.end(), command);
        EXPECT_NE(from, commands.end()) << c.what << ": " << command << " not sent in order";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerRequests, ::testing::ValuesIn(cases));

}  // namespace
