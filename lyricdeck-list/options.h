// The options of lyricdeck-list, declared once: the parser also writes --help from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// The default LRCLIB.
extern const char* const default_lyrics_server;

/// What the command line asks for.
struct Options {
    std::string folder = ".";
    bool facts = false;          // print the songs' facts instead of writing the list
    bool fetch_lyrics = false;   // fetch lyrics for songs without, then write the list
    std::string server = default_lyrics_server;  // no trailing slash
    bool fetch_again = false;    // also ask for songs whose answer is remembered
};

/// The options, or (none) what to print and the exit status: the help (0) or a wrong use (2).
struct ParsedOptions {
    std::optional<Options> options;
    int status = 0;
    std::string out;
    std::string err;
};

/// Reads `args` (the arguments after the program's name, in UTF-8); `media_extensions` for the
/// help.
ParsedOptions parse_options(const std::vector<std::string>& args, const std::string& media_extensions);
