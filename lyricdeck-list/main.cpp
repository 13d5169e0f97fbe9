// lyricdeck-list [FOLDER]: writes FOLDER/list3.txt for the player from the songs under FOLDER.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/folder_scan.h"
#include "core/list_file.h"
#include "core/list_text.h"
#include "core/natural_order.h"
#include "core/pairing.h"
#include "core/song_names.h"
#include "core/summary.h"
#include "core/tag_lyrics_songs.h"
#include "system.h"

namespace fs = std::filesystem;

namespace {

constexpr int failed = 1;
constexpr int misused = 2;

void print_usage(std::ostream& out) {
    out << "Usage: lyricdeck-list [FOLDER]\n"
           "Writes FOLDER/list3.txt for lyricdeck (FOLDER: the current folder when not given):\n"
           "the media files under FOLDER and its sub-folders, each with the .lrc file beside\n"
           "it, by folder and then by name. Media files: "
        << media_extensions_text
        << ".\n"
           "An old list3.txt is kept as list3.txt.bak (list3.txt.1.bak, ... when that is taken).\n";
}

int fail(const std::string& message) {
    std::cerr << "lyricdeck-list: " << message << '\n';
    return failed;
}

// A line feed or Ctrl+Z in a name, shown so that the message stays on one line.
std::string shown(const std::string& path) {
    std::string text;
    for (const char c : path) {
        text += c == '\n' ? std::string("\\n") : c == '\x1A' ? std::string("\\x1A") : std::string(1, c);
    }
    return text;
}

int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        print_usage(std::cout);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].empty())) {
        print_usage(std::cerr);
        return misused;
    }
    const std::string folder_text = args.empty() ? "." : args[0];
    const fs::path folder = fs::u8path(folder_text);

    const FolderScan scan = scan_folder(folder);
    if (!scan.error.empty()) return fail("cannot read the folder " + folder_text + ": " + scan.error);
    for (const std::string& warning : scan.warnings) std::cerr << "lyricdeck-list: " << warning << '\n';

    const ListStyle style = system_list_style();
    std::vector<Song> songs = pair_songs(scan.files, names_fold_case());
    find_lyrics_in_tags(songs, folder);
    for (const std::string& path : drop_unlistable(songs, style.separator)) {
        std::cerr << "lyricdeck-list: skipped " << shown(path) << ": a list line cannot hold its name\n";
    }
    if (songs.empty()) {
        return fail("no songs in " + folder_text + " or its sub-folders (looked for " +
                    std::string(media_extensions_text) + "); no list written");
    }
    order_songs(songs);

    const ListWrite written = write_list_file(folder, list_text(songs, style));
    const std::string list_path = (folder / list_file_name).u8string();
    if (!written.error.empty()) return fail("cannot write " + list_path + ": " + written.error);
    std::cout << summary_text(songs, style.separator, {list_path, written.unchanged, written.backup}) << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    prepare_console();
    const int status = run(utf8_arguments(argc, argv));
    keep_own_console_open();
    return status;
}
