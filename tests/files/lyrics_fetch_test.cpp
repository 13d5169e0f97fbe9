// The lyrics of a playlist fetched by the reading threads are the records that reading one
// file at a time makes, in list order, whatever each file is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fake_test.h"
#include "files/lyrics.h"
#include "state/shared_state.h"
#include "tag_fixtures.h"

namespace {

class PlaylistFetch : public FakeTest {};

// Lyrics that differ from file to file in count, order, stamps and text; every ninth file is
// large (past the size read whole at once), so the readers finish out of list order and a
// reused buffer holds more than the next file.
std::string lyrics_text(int n) {
    std::string text = "[ti:Song " + std::to_string(n) + "]\r\n";
    const int lines = n % 9 == 0 ? 4000 : 1 + n % 13;
    for (int i = lines; i > 0; --i) {
        const int at = (i * 7919 + n) % 5000;
        text += "[" + std::to_string(at / 100) + ":" + std::to_string(at % 60) + "." + std::to_string(n % 100) + "]";
        text += "line " + std::to_string(i) + " of " + std::to_string(n) + (i % 2 ? "\r\n" : "\n");
    }
    return text;
}

// Writes entry `n` of the list as one kind of file, and returns its name.
std::string write_entry(int n) {
    const std::string name = "song" + std::to_string(n) + ".lrc";
    switch (n % 8) {
        case 0: break;  // missing
        case 1: mkdir(name.c_str(), 0700); break;
        case 2: mkfifo(name.c_str(), 0600); break;
        case 3: symlink("/dev/zero", name.c_str()); break;
        case 4: {  // a song with its lyrics in its tags, the sound after them never read
            using namespace tag_fixtures;
            const std::string lyrics = "[00:02.00]sung " + std::to_string(n) + "\n[00:01.00]first\n";
            // Small songs are read whole and told after; large ones by their head first. UTF-16
            // in the tag, so that its bytes read as text give other lines than the tag reader.
            const std::size_t sound = n % 16 == 4 ? 4096 : 300'000;
            write_file(name, id3_tag(4, id3_frame(4, "USLT", uslt_body(utf16be, lyrics))) + std::string(sound, '\xFF'));
            break;
        }
        case 5:
            write_file(name, lyrics_text(n));
            chmod(name.c_str(), 0);  // unreadable, unless the tests run as root
            break;
        case 6: write_file(name, ""); break;
        default: write_file(name, lyrics_text(n)); break;
    }
    return name;
}

void expect_same(const MP3_with_LRC& got, const MP3_with_LRC& want, int n) {
    SCOPED_TRACE("entry " + std::to_string(n));
    EXPECT_EQ(got.m.pos, want.m.pos);
    EXPECT_EQ(got.l.pos, want.l.pos);
    EXPECT_EQ(got.l.now, want.l.now);
    ASSERT_EQ(got.l.s.size(), want.l.s.size());
    for (std::size_t i = 0; i < got.l.s.size(); ++i) {
        const linelrc& a = got.l.s[i];
        const linelrc& b = want.l.s[i];
        EXPECT_TRUE(a.t.mi == b.t.mi && a.t.s == b.t.s && a.t.s2 == b.t.s2 && a.t.tot == b.t.tot && a.word == b.word)
            << "line " << i;
    }
}

TEST_F(PlaylistFetch, ManyFilesReadAsOneAtATimeInListOrder) {
    constexpr int songs = 400;
    std::string list;
    for (int n = 0; n < songs; ++n) list += write_entry(n) + "\r\nmedia" + std::to_string(n) + ".wav\r\n";
    write_file("list3.txt", list);

    T.read("list3");

    ASSERT_EQ(T.vec.size(), static_cast<std::size_t>(songs));
    for (int n = 0; n < songs; ++n) {
        const MP3_with_LRC one_at_a_time("song" + std::to_string(n) + ".lrc", "media" + std::to_string(n) + ".wav");
        expect_same(T.vec[static_cast<std::size_t>(n)], one_at_a_time, n);
    }
    EXPECT_EQ(T.vec[4].l.s.size(), 2u) << "the small tagged song's lyrics";
    EXPECT_EQ(T.vec[12].l.s.size(), 2u) << "the large tagged song's lyrics";
    EXPECT_EQ(T.vec[63].l.s.size(), 4000u) << "a large lyrics file's lines";
    EXPECT_EQ(T.vec[7].l.s.size(), 8u) << "a lyrics file's lines";
}

}  // namespace
