// lyricdeck-list [FOLDER]: writes FOLDER/list3.txt for the player from the songs under FOLDER.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/folder_scan.h"
#include "core/list_file.h"
#include "core/list_text.h"
#include "core/name_key.h"
#include "core/natural_order.h"
#include "core/pairing.h"
#include "core/shown_text.h"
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

int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        print_usage(std::cout);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].empty())) {
        print_usage(std::cerr);
        return misused;
    }
    const fs::path folder = folder_path(args.empty() ? "." : args[0]);
    // The folder as typed may hold control characters too.
    const std::string folder_text = shown_text(args.empty() ? "." : args[0]);

    const FolderScan scan = scan_folder(folder);
    if (!scan.error.empty()) return fail("cannot read the folder " + folder_text + ": " + scan.error);
    for (const std::string& warning : scan.warnings) std::cerr << "lyricdeck-list: " << warning << '\n';

    const ListStyle style = system_list_style();
    std::vector<Song> songs = pair_songs(scan.files, name_key);
    find_lyrics_in_tags(songs, folder);
    const std::vector<Unlistable> dropped = drop_unlistable(songs, style);
    for (const Unlistable& d : dropped) std::cerr << "lyricdeck-list: skipped " << shown_text(d.path) << ": " << d.why << '\n';
    if (songs.empty()) {
        return fail("no songs in " + folder_text + " or its sub-folders (looked for " +
                    std::string(media_extensions_text) + "); no list written");
    }
    order_songs(songs);

    const ListWrite written = write_list_file(folder, list_text(songs, style));
    const std::string list_path = (fs::u8path(args.empty() ? "." : args[0]) / list_file_name).u8string();
    if (!written.error.empty()) return fail("cannot write " + shown_text(list_path) + ": " + written.error);
    std::cout << summary_text(songs, style.separator, {list_path, written.unchanged, written.backup},
                              left_out_counts(scan.skipped, dropped.size()))
              << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    prepare_console();
    const int status = run(utf8_arguments(argc, argv));
    keep_own_console_open();
    return status;
}
