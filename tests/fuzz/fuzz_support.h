// What the fuzz targets share: failing with a message, an independent model of the text-mode
// line rules, and fixture folders that keep the targets off the host's own files.
#pragma once

#include <string>
#include <vector>

/// Prints `what` and `detail` and aborts, which libFuzzer reports as a crash with the input.
[[noreturn]] void fuzz_fail(const char* what, const std::string& detail);

/// Fails the run with the condition's text when `cond` does not hold.
#define FUZZ_REQUIRE(cond, detail)                          \
    do {                                                    \
        if (!(cond)) fuzz_fail(#cond, (detail));            \
    } while (0)

/// The lines a text-mode reader must give for `bytes`: cut at Ctrl+Z, split at LF, one CR
/// before each LF dropped, a last line without LF kept when it has any byte.
std::vector<std::string> text_mode_lines(const std::string& bytes);

/// `text` with bytes outside printable ASCII escaped, for failure messages.
std::string printable(const std::string& text);

/// Replaces the file at `path` with `bytes`; aborts when it cannot.
void write_whole_file(const std::string& path, const std::string& bytes);

/// Creates (if needed) and returns "/tmp/lyricdeck-fuzz/<name>", a fixed place so that seed
/// inputs can name the fixtures in it.
std::string fixture_dir(const std::string& name);

/// Writes `bytes` as `dir`/`name` by a rename, so runs sharing the folder never see half a file.
void put_fixture(const std::string& dir, const std::string& name, const std::string& bytes);

/// Whether `path` (up to its first NUL, as the C library sees it) names nothing at all.
bool names_nothing(const std::string& path);

/// The name of the regular file directly inside `dir` that `path` (up to its first NUL)
/// names, or "" when it names anything else or nothing.
std::string fixture_name(const std::string& path, const std::string& dir);
