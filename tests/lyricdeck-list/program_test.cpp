// lyricdeck-list run for real over small generated folders: the list it writes, what it keeps,
// what it prints, and how it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tag_fixtures.h"

namespace fs = std::filesystem;

namespace {

const fs::path program = LYRICDECK_LIST_PATH;

void put(const fs::path& file, const std::string& text = "") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mixed cases and extensions, numbers in names, a song without lyrics, names beyond ASCII, a
// name the list cannot hold, files that are no songs, an empty folder and a link back up.
void music_tree(const fs::path& top) {
    for (const char* name : {"10 Last.MP3", "10 Last.lrc", "2 Second.flac", "2 Second.LRC", "1 First.wav",
                             "1 First.wav.lrc", "\xD0\x9C\xD0\xB5\xD1\x87\xD1\x82\xD0\xB0.aac",
                             "\xD0\x9C\xD0\xB5\xD1\x87\xD1\x82\xD0\xB0.lrc", "bad\nname.mp3", "cover.jpg", "notes.lrc",
                             "Disc 10/01 Ten.ogg", "Disc 2/01 Two.opus", "Disc 2/01 Two.lrc",
                             "Disc 2/\xE6\x9C\x88\xE4\xBA\xAE.m4a", "Disc 2/\xE6\x9C\x88\xE4\xBA\xAE.lrc"}) {
        put(top / name, "x");
    }
    fs::create_directories(top / "empty");
    fs::create_directory_symlink("..", top / "Disc 2" / "back");
}

const std::string music_list =
    "1 First.wav.lrc\n1 First.wav\n"
    "2 Second.LRC\n2 Second.flac\n"
    "10 Last.lrc\n10 Last.MP3\n"
    "\xD0\x9C\xD0\xB5\xD1\x87\xD1\x82\xD0\xB0.lrc\n\xD0\x9C\xD0\xB5\xD1\x87\xD1\x82\xD0\xB0.aac\n"
    "Disc 2/01 Two.lrc\nDisc 2/01 Two.opus\n"
    "Disc 2/\xE6\x9C\x88\xE4\xBA\xAE.lrc\nDisc 2/\xE6\x9C\x88\xE4\xBA\xAE.m4a\n"
    "Disc 10/01 Ten.lrc\nDisc 10/01 Ten.ogg\n";

const std::string music_summary =
    "7 songs, 6 with lyrics.\n"
    "Without lyrics (1):\n"
    "  Disc 10/01 Ten.ogg\n";

struct ProgramCase {
    const char* name;
    std::function<void(const fs::path& top)> prepare;
    bool in_top;        // run inside the folder without an argument, else as "lyricdeck-list music"
    bool unprivileged;  // run as nobody: root writes anywhere
    int status;
    std::map<std::string, std::string> lists;  // every list3.txt* file in the folder afterwards
    std::string out;
    std::string err_has;
};

class Program : public testing::TestWithParam<ProgramCase> {};

TEST_P(Program, WritesOrRefusesAndKeepsEveryOldList) {
    const ProgramCase& c = GetParam();
    const fs::path here = fs::temp_directory_path() / ("lyricdeck-list-test-" + std::to_string(getpid()) + "-" + c.name);
    const fs::path top = here / "music";
    fs::remove_all(here);
    fs::create_directories(top);
    c.prepare(top);

    std::string command = "cd '" + (c.in_top ? top : here).string() + "' && ";
    if (c.unprivileged) {
        fs::permissions(top, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (geteuid() == 0) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    command += "'" + program.string() + "'" + (c.in_top ? "" : " music") + " >'" + (here / "out").string() + "' 2>'" +
               (here / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;

    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(slurp(here / "out"), c.out);
    const std::string err = slurp(here / "err");
    if (c.err_has.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.err_has), std::string::npos) << err;
    }
    std::map<std::string, std::string> lists;
    for (const fs::directory_entry& e : fs::is_directory(top) ? fs::directory_iterator(top) : fs::directory_iterator()) {
        const std::string name = e.path().filename().string();
        if (name.rfind("list3.txt", 0) == 0) lists[name] = slurp(e.path());
    }
    EXPECT_EQ(lists, c.lists);

    std::error_code ignored;
    fs::permissions(top, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(here);
}

const auto with_old = [](const fs::path& top) {
    music_tree(top);
    put(top / "list3.txt", "old\n");
};

// Lyrics in a song's tags count when timed and when no .lrc stands beside it.
void tagged_tree(const fs::path& top) {
    using namespace tag_fixtures;
    const auto mp3 = [](const std::string& text) {
        return id3_tag(4, id3_frame(4, "USLT", uslt_body(utf8, text))) + std::string("\xFF\xFB\x90\x00", 4);
    };
    put(top / "1 Harbour.mp3", mp3("[00:01.00]Morning rain\n"));
    put(top / "2 Tide.flac", flac({{4, vorbis_comment({"LYRICS=[00:01.00]In the tags\n"})}}));
    put(top / "2 Tide.lrc", "[00:01.00]Beside the song\n");
    put(top / "3 Quiet.mp3", mp3("Morning rain, no times\n"));
}

const std::string skipped = "skipped bad\\nname.mp3: a list line cannot hold its name";

INSTANTIATE_TEST_SUITE_P(Folders, Program, testing::Values(
    ProgramCase{"WritesTheSongsInOrder", music_tree, false, false, 0, {{"list3.txt", music_list}},
                "Wrote music/list3.txt: " + music_summary, skipped},
    ProgramCase{"ReadsTheCurrentFolderByDefault", music_tree, true, false, 0, {{"list3.txt", music_list}},
                "Wrote ./list3.txt: " + music_summary, skipped},
    ProgramCase{"KeepsTheOldListAsBak", with_old, false, false, 0,
                {{"list3.txt", music_list}, {"list3.txt.bak", "old\n"}},
                "Wrote music/list3.txt: " + music_summary + "The old list is kept as list3.txt.bak.\n", skipped},
    ProgramCase{"NumbersTheKeptListWhenBakIsTaken",
                [](const fs::path& top) { with_old(top); put(top / "list3.txt.bak", "older\n"); }, false, false, 0,
                {{"list3.txt", music_list}, {"list3.txt.bak", "older\n"}, {"list3.txt.1.bak", "old\n"}},
                "Wrote music/list3.txt: " + music_summary + "The old list is kept as list3.txt.1.bak.\n", skipped},
    ProgramCase{"LeavesTheSameListAsItIs",
                [](const fs::path& top) { music_tree(top); put(top / "list3.txt", music_list); }, false, false, 0,
                {{"list3.txt", music_list}}, "music/list3.txt already holds this list: " + music_summary, skipped},
    ProgramCase{"NamesSongsWithLyricsInTheirTags", tagged_tree, false, false, 0,
                {{"list3.txt", "1 Harbour.mp3\n1 Harbour.mp3\n2 Tide.lrc\n2 Tide.flac\n3 Quiet.lrc\n3 Quiet.mp3\n"}},
                "Wrote music/list3.txt: 3 songs, 1 with lyrics, 1 with lyrics in their tags.\n"
                "Without lyrics (1):\n  3 Quiet.mp3\n", ""},
    ProgramCase{"RefusesAFolderWithoutSongs",
                [](const fs::path& top) { put(top / "cover.jpg"); put(top / "notes.lrc"); fs::create_directory(top / "sub"); },
                false, false, 1, {}, "", "lyricdeck-list: no songs in music or its sub-folders"},
    ProgramCase{"RefusesAMissingFolder", [](const fs::path& top) { fs::remove(top); }, false, false, 1, {}, "",
                "lyricdeck-list: cannot read the folder music: no such folder"},
    ProgramCase{"RefusesAFileForAFolder", [](const fs::path& top) { fs::remove(top); put(top); }, false, false, 1, {},
                "", "lyricdeck-list: cannot read the folder music: not a folder"},
    ProgramCase{"RefusesAnUnwritableFolderAndKeepsItsList", with_old, false, true, 1, {{"list3.txt", "old\n"}}, "",
                "lyricdeck-list: cannot write music/list3.txt: Permission denied"}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

}  // namespace
