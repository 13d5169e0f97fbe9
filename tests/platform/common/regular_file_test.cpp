// Only regular files are read: a FIFO, a directory or a device named as the playlist or as a
// lyrics file counts as a file that cannot be opened, and reading never blocks on it.
#include <gmock/gmock.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "fake_test.h"
#include "files/lyrics.h"
#include "platform/folder_listing.h"
#include "state/shared_state.h"

namespace {

// Runs `read` on its own thread. A read that blocks (a FIFO) or never ends (/dev/zero) would
// hang the whole test binary, so past the deadline the watchdog ends it with a message.
void read_within_deadline(const std::function<void()>& read, const std::string& what) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([read, done] {
        read();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        std::fprintf(stderr, "watchdog: reading with %s did not finish within 5 s\n", what.c_str());
        std::_Exit(1);
    }
}

enum class Kind { fifo, directory, device, link_to_file };

// Makes `path` the kind of file asked for; a link to a regular file is the control case.
void make(const std::string& path, Kind kind) {
    switch (kind) {
        case Kind::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Kind::directory: ASSERT_EQ(mkdir(path.c_str(), 0700), 0); break;
        case Kind::device: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
        case Kind::link_to_file:
            write_file("real.txt", "a.lrc\na.wav\n");
            ASSERT_EQ(symlink("real.txt", path.c_str()), 0);
            break;
    }
}

struct Case {
    Kind kind;
    const char* name;
};
const Case cases[] = {{Kind::fifo, "a FIFO"}, {Kind::directory, "a directory"}, {Kind::device, "/dev/zero"}};

class OnlyRegularFiles : public FakeTest {};

TEST_F(OnlyRegularFiles, PlaylistThatIsNoRegularFileGivesAnEmptyList) {
    write_file("a.lrc", "[00:01.00]a line\n");
    for (const Case& c : cases) {
        std::remove("list3.txt");
        T.vec.emplace_back("a.lrc", "stale.wav");  // must be replaced by the empty list
        make("list3.txt", c.kind);
        read_within_deadline([] { T.read("list3"); }, std::string(c.name) + " as the playlist");
        EXPECT_TRUE(T.vec.empty()) << c.name;
    }
    std::remove("list3.txt");
    make("list3.txt", Kind::link_to_file);
    T.read("list3");
    ASSERT_EQ(T.vec.size(), 1u);
    EXPECT_EQ(T.vec[0].l.s.size(), 1u);
}

TEST_F(OnlyRegularFiles, LyricsPathThatIsNoRegularFileGivesASongWithoutLyrics) {
    make("fifo.lrc", Kind::fifo);
    make("dir.lrc", Kind::directory);
    write_file("a.lrc", "[00:01.00]a line\n");
    write_playlist({{"fifo.lrc", "1.wav"}, {"dir.lrc", "2.wav"}, {"/dev/zero", "3.wav"}, {"a.lrc", "4.wav"}});
    read_within_deadline([] { T.read("list3"); }, "a FIFO, a directory and /dev/zero as lyrics paths");
    ASSERT_EQ(T.vec.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(T.vec[i].l.pos, "") << cases[i].name;
        EXPECT_TRUE(T.vec[i].l.s.empty()) << cases[i].name;
        EXPECT_EQ(T.vec[i].m.pos, std::to_string(i + 1) + ".wav");
    }
    EXPECT_EQ(T.vec[3].l.pos, "a.lrc");
    EXPECT_EQ(T.vec[3].l.s.size(), 1u);
}

// Opening a FIFO or a device can act on it (a waiting writer goes on, a tape rewinds), so a
// lyrics path is looked at before it is opened, alone or through its folder's listing when
// many songs share the folder: a writer waiting on the FIFO stays waiting.
TEST_F(OnlyRegularFiles, FifoNamedAsLyricsIsNeverOpened) {
    make("fifo.lrc", Kind::fifo);
    for (const std::size_t songs : {std::size_t{1}, paths_per_listed_folder + 1}) {
        SCOPED_TRACE(std::to_string(songs) + " songs in the folder");
        std::vector<std::pair<std::string, std::string>> entries{{"fifo.lrc", "1.wav"}};
        for (std::size_t i = 1; i < songs; ++i) {
            write_file(std::to_string(i) + ".lrc", "[00:01.00]x\n");
            entries.emplace_back(std::to_string(i) + ".lrc", "1.wav");
        }
        write_playlist(entries);
        std::atomic<bool> writer_went_on{false};
        std::thread writer([&writer_went_on] {
            const int fd = ::open("fifo.lrc", O_WRONLY | O_CLOEXEC);
            writer_went_on = true;
            if (fd >= 0) ::close(fd);
        });
        read_within_deadline([] { T.read("list3"); }, "a FIFO with a waiting writer as the lyrics path");
        // A reader's open wakes the writer at once; give its thread time to be scheduled.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(writer_went_on);
        const int reader = ::open("fifo.lrc", O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // lets the writer end
        writer.join();
        if (reader >= 0) ::close(reader);
        ASSERT_EQ(T.vec.size(), songs);
        EXPECT_TRUE(T.vec[0].l.s.empty());
        EXPECT_EQ(T.vec[songs - 1].l.s.size(), songs == 1 ? 0u : 1u);
    }
}

}  // namespace
