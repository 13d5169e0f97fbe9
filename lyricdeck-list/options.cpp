#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

const char* const default_lyrics_server = "https://lrclib.net";

namespace {

constexpr int misused = 2;

// Only what this client speaks, and plain http:// only when the user writes it.
std::string server_problem(const std::string& url) {
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
        if (url.find_first_of(" \t\r\n?#") == std::string::npos && url.size() > url.find("//") + 2) return {};
    }
    return "the server must be an http:// or https:// URL without spaces, query or fragment";
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args, const std::string& media_extensions) {
    Options options;
    CLI::App app("Writes FOLDER/list3.txt for lyricdeck: the media files under FOLDER and its sub-folders,\n"
                 "each with the .lrc file beside it, by folder and then by name.\nMedia files: " +
                     media_extensions +
                     ".\n"
                     "An old list3.txt is kept as list3.txt.bak (list3.txt.1.bak, ... when that is taken).",
                 "lyricdeck-list");
    app.add_option("FOLDER", options.folder, "The folder of songs (default: the current folder)")
        ->type_name("")
        ->check([](const std::string& s) { return s.empty() ? std::string("FOLDER is empty") : std::string(); });
    CLI::Option* facts = app.add_flag("--facts", options.facts,
                                      "Print each song's title, artist, album, album artist, track and length, and "
                                      "where each came from; writes no list");
    CLI::Option* fetch = app.add_flag("--fetch-lyrics", options.fetch_lyrics,
                                      "Ask LRCLIB for timed lyrics of the songs that have none, by their title, "
                                      "artist, album and length, and write them beside the songs");
    app.add_option("--server", options.server, std::string("The LRCLIB to ask (default: ") + default_lyrics_server + ")")
        ->type_name("URL")
        ->check(server_problem)
        ->needs(fetch);
    app.add_flag("--fetch-again", options.fetch_again,
                 "Ask again for songs that LRCLIB did not have, or had without timed lyrics, within the last week")
        ->needs(fetch);
    facts->excludes(fetch);
    app.footer("Fetched lyrics go to SONG.lrc beside each song, or to lyricdeck's folder in the user's data folder\n"
               "when the song's folder cannot be written. Answers without timed lyrics are remembered for a week.");

    ParsedOptions parsed;
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.out = app.help();
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.status = misused;
        parsed.err = std::string("lyricdeck-list: ") + e.what() + "\nRun lyricdeck-list --help for the options.\n";
        return parsed;
    }
    while (options.server.size() > 1 && options.server.back() == '/') options.server.pop_back();
    parsed.options = std::move(options);
    return parsed;
}
