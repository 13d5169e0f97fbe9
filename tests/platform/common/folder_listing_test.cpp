// A folder that many lyrics paths are in is read once, and what its listing tells of each
// path is what a look at that path would tell; what it cannot tell is left to that look.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fake_test.h"
#include "platform/folder_listing.h"

namespace {

class FolderListing : public FakeTest {};

// Enough regular files beside the paths under test that their folder is listed.
std::vector<std::string> with_filler(const std::string& folder, std::vector<std::string> paths) {
    for (std::size_t i = 0; i < paths_per_listed_folder; ++i) {
        const std::string name = folder + "filler" + std::to_string(i) + ".lrc";
        write_file(name, "[00:01.00]x\n");
        paths.push_back(name);
    }
    return paths;
}

TEST_F(FolderListing, EachPathIsWhatItsFolderHoldsUnderItsName) {
    write_file("song.lrc", "[00:01.00]a\n");
    ASSERT_EQ(mkdir("folder.lrc", 0700), 0);
    ASSERT_EQ(mkfifo("fifo.lrc", 0600), 0);
    ASSERT_EQ(symlink("song.lrc", "link.lrc"), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.lrc"), 0);
    ASSERT_EQ(mkdir("sub", 0700), 0);
    write_file("sub/inner.lrc", "[00:01.00]b\n");
    struct Row {
        std::string path;
        Listed want;
    };
    const Row rows[] = {
        {"song.lrc", Listed::regular},
        {"song.lrc", Listed::regular},  // named twice
        {"Song.lrc", Listed::no_file},  // names match byte for byte here
        {"missing.lrc", Listed::no_file},
        {"folder.lrc", Listed::no_file},
        {"fifo.lrc", Listed::no_file},
        {"link.lrc", Listed::unknown},  // a link's target is looked at on its own
        {"zero.lrc", Listed::unknown},
        {"sub/inner.lrc", Listed::unknown},  // its folder is named by too few paths
        {"song.lrc/", Listed::unknown},
        {"sub/..", Listed::unknown},
        {std::string("song.lrc\0x", 10), Listed::unknown},  // the system calls would cut it
        {"no-such-folder/song.lrc", Listed::unknown},
    };
    std::vector<std::string> paths;
    for (const Row& row : rows) paths.push_back(row.path);
    // Enough paths in a folder that does not exist that it would be listed.
    for (std::size_t i = 0; i < paths_per_listed_folder; ++i) paths.push_back("no-such-folder/" + std::to_string(i));

    const std::vector<Listed> listed = list_folders_of(with_filler("", paths));

    ASSERT_EQ(listed.size(), paths.size() + paths_per_listed_folder);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(static_cast<int>(listed[i]), static_cast<int>(rows[i].want)) << rows[i].path;
    }
    for (std::size_t i = std::size(rows); i < listed.size(); ++i) {
        const Listed want = i < paths.size() ? Listed::unknown : Listed::regular;
        EXPECT_EQ(static_cast<int>(listed[i]), static_cast<int>(want)) << "path " << i;
    }
}

TEST_F(FolderListing, TheSameFolderByAbsolutePathAndBelowAFolder) {
    ASSERT_EQ(mkdir("album", 0700), 0);
    write_file("album/one.lrc", "[00:01.00]a\n");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string absolute = std::string(here) + "/album/";
    const std::vector<std::string> paths = with_filler("album/", {"album/one.lrc", absolute + "one.lrc", "album/two.lrc"});

    const std::vector<Listed> listed = list_folders_of(paths);

    EXPECT_EQ(static_cast<int>(listed[0]), static_cast<int>(Listed::regular));
    EXPECT_EQ(static_cast<int>(listed[1]), static_cast<int>(Listed::unknown)) << "one path in that spelling of the folder";
    EXPECT_EQ(static_cast<int>(listed[2]), static_cast<int>(Listed::no_file));
}

}  // namespace
