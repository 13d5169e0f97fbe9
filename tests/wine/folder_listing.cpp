// Prints, for each path on the command line after the first (a count of paths "filler<n>.lrc"
// added after them), what the folder listing tells of it: one word a line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/folder_listing.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::vector<std::string> paths(argv + 2, argv + argc);
    const int filler = std::atoi(argv[1]);
    for (int i = 0; i < filler; ++i) paths.push_back("filler" + std::to_string(i) + ".lrc");
    const std::vector<Listed> listed = list_folders_of(paths);
    for (int i = 0; i + 2 < argc; ++i) {
        const Listed kind = listed[static_cast<std::size_t>(i)];
        std::printf("%s\n", kind == Listed::regular ? "regular" : kind == Listed::no_file ? "no_file" : "unknown");
    }
    return 0;
}
