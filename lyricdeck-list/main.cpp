// lyricdeck-list [FOLDER]: writes FOLDER/list3.txt for the player from the songs under FOLDER;
// with --facts prints what is known of each song instead, and with --fetch-lyrics first asks
// LRCLIB for the lyrics of the songs that have none.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/facts_listing.h"
#include "core/folder_scan.h"
#include "core/kept_lyrics.h"
#include "core/list_file.h"
#include "core/list_text.h"
#include "core/name_key.h"
#include "core/natural_order.h"
#include "core/pairing.h"
#include "core/shown_text.h"
#include "core/song_names.h"
#include "core/summary.h"
#include "core/tag_lyrics_songs.h"
#include "fetch/fetch_run.h"
#include "fetch/fetch_view.h"
#include "fetch/user_folders.h"
#include "lyricdeck_version.h"
#include "options.h"
#include "system.h"

namespace fs = std::filesystem;

namespace {

constexpr int failed = 1;
constexpr int interrupted = 130;  // as a shell reports a program ended by Ctrl+C

std::atomic<bool> stop_asked{false};

extern "C" void on_interrupt(int) { stop_asked = true; }

int fail(const std::string& message) {
    std::cerr << "lyricdeck-list: " << message << '\n';
    return failed;
}

// The path of each song as the list names it, with the system's separator.
std::string listed_path(const Song& song, char separator) { return relative_path(song.folder, song.media, separator); }

void print_facts(const std::vector<Song>& songs, const fs::path& folder, char separator) {
    std::vector<ListedFacts> listed;
    listed.reserve(songs.size());
    for (const Song& song : songs) {
        std::string path;
        try {
            fs::path where = folder;
            for (const std::string& part : song.folder) where /= fs::u8path(part);
            path = (where / fs::u8path(song.media)).u8string();
        } catch (const std::system_error&) {
            // A name the system cannot convert: listed with no facts.
        }
        listed.push_back({listed_path(song, separator),
                          path.empty() ? SongFacts{} : song_facts(path, listed_path(song, '/'))});
    }
    std::cout << (output_is_terminal() ? facts_table(listed) : facts_lines(listed)) << std::flush;
}

FetchEnd fetch(std::vector<Song>& songs, const fs::path& folder, const Options& options, char separator) {
    FetchSettings settings;
    settings.server = options.server;
    settings.ask_again = options.fetch_again;
    settings.user_agent = std::string("lyricdeck-list v") + LYRICDECK_VERSION + " (" + LYRICDECK_HOMEPAGE + ")";
    settings.kept_folder = kept_lyrics_folder();
    settings.answers_file = remembered_answers_file();
    // Ctrl+C stops the asking; the list is still written with what is there.
    std::signal(SIGINT, on_interrupt);
    if (output_is_terminal()) {
        ProgressLine view(std::cout, std::cerr, separator);
        const FetchEnd end = fetch_lyrics(songs, folder, settings, stop_asked, view);
        view.clear();
        return end;
    }
    SongLines view(std::cout, std::cerr, separator);
    return fetch_lyrics(songs, folder, settings, stop_asked, view);
}

int run(const std::vector<std::string>& args) {
    const ParsedOptions parsed = parse_options(args, std::string(media_extensions_text));
    std::cout << parsed.out << std::flush;
    std::cerr << parsed.err << std::flush;
    if (!parsed.options) return parsed.status;
    const Options& options = *parsed.options;

    const fs::path folder = folder_path(options.folder);
    // The folder as typed may hold control characters too.
    const std::string folder_text = shown_text(options.folder);

    const FolderScan scan = scan_folder(folder);
    if (!scan.error.empty()) return fail("cannot read the folder " + folder_text + ": " + scan.error);
    for (const std::string& warning : scan.warnings) std::cerr << "lyricdeck-list: " << warning << '\n';

    const ListStyle style = system_list_style();
    std::vector<Song> songs = pair_songs(scan.files, name_key);
    find_lyrics_in_tags(songs, folder);
    // Lyrics fetched earlier for a folder that could not be written.
    if (const std::optional<fs::path> kept = kept_lyrics_folder()) find_kept_lyrics(songs, folder, *kept);
    const std::vector<Unlistable> dropped = drop_unlistable(songs, style);
    for (const Unlistable& d : dropped) std::cerr << "lyricdeck-list: skipped " << shown_text(d.path) << ": " << d.why << '\n';
    if (songs.empty()) {
        return fail("no songs in " + folder_text + " or its sub-folders (looked for " +
                    std::string(media_extensions_text) + "); no list written");
    }
    order_songs(songs);

    if (options.facts) {
        print_facts(songs, folder, style.separator);
        return 0;
    }
    FetchEnd fetched;
    if (options.fetch_lyrics) {
        fetched = fetch(songs, folder, options, style.separator);
        std::cout << fetch_summary_text(fetched, options.server) << std::flush;
        if (!fetched.unreachable.empty()) {
            std::cerr << "lyricdeck-list: cannot reach " << shown_text(options.server) << " ("
                      << shown_text(fetched.unreachable) << "); stopped asking, and kept the lyrics fetched so far.\n"
                      << "To ask another LRCLIB, such as one of your own: lyricdeck-list --fetch-lyrics --server URL\n"
                      << std::flush;
        }
    }

    const ListWrite written = write_list_file(folder, list_text(songs, style));
    const std::string list_path = (fs::u8path(options.folder) / list_file_name).u8string();
    if (!written.error.empty()) return fail("cannot write " + shown_text(list_path) + ": " + written.error);
    std::cout << summary_text(songs, style.separator, {list_path, written.unchanged, written.backup},
                              left_out_counts(scan.skipped, dropped.size()))
              << std::flush;
    if (fetched.stopped) return interrupted;
    return fetched.unreachable.empty() ? 0 : failed;
}

}  // namespace

int main(int argc, char** argv) {
    prepare_console();
    const int status = run(utf8_arguments(argc, argv));
    keep_own_console_open();
    return status;
}
