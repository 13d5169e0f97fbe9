/*
 * Shared helpers for the fuzz targets: a failure path that prints and aborts, a line splitter that
 * models text-mode reading, an escaper for failure messages, and fixture files under a fixed
 * folder in /tmp. The write helpers abort through fuzz_fail instead of returning an error, so a
 * target never goes on with a half-written input. put_fixture first writes a hidden file named
 * with the process id, then renames it over the final name. Runs sharing the folder therefore see
 * either the old file or the new one.
 */
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

void fuzz_fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "property failed: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string> text_mode_lines(const std::string& bytes) {
    // Everything from the first Ctrl+Z on is dropped. With no Ctrl+Z, find gives npos and substr
    // keeps the whole string.
    const std::string text = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            // A last piece without LF counts only if it is non-empty, so "a\n" gives one line and
            // "a\nb" gives two.
            if (start < text.size()) lines.push_back(text.substr(start));
            return lines;
        }
        std::string line = text.substr(start, lf - start);
        // Only one CR before each LF goes, so "a\r\r\n" gives "a\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = lf + 1;
    }
}

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, so an escaped byte cannot be mistaken for literal text
        // such as "\x41".
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void write_whole_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) fuzz_fail("cannot write", path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) fuzz_fail("cannot write", path);
}

std::string fixture_dir(const std::string& name) {
    const std::string dir = "/tmp/lyricdeck-fuzz/" + name;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) fuzz_fail("cannot create", dir);
    return dir;
}

void put_fixture(const std::string& dir, const std::string& name, const std::string& bytes) {
    // The pid in the temporary name keeps parallel processes from writing the same temporary file.
    const std::string part = dir + "/." + name + "." + std::to_string(getpid());
    write_whole_file(part, bytes);
    if (std::rename(part.c_str(), (dir + "/" + name).c_str()) != 0) fuzz_fail("cannot rename", part);
}

bool names_nothing(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling symlink still counts as naming something.
    return lstat(path.c_str(), &info) != 0;
}

std::string fixture_name(const std::string& path, const std::string& dir) {
    struct stat info;
    // stat follows links and realpath resolves both sides, so links and ".." are compared by their
    // targets; "dir/x/../tone.wav" gives "tone.wav".
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    char file[PATH_MAX];
    char folder[PATH_MAX];
    if (realpath(path.c_str(), file) == nullptr || realpath(dir.c_str(), folder) == nullptr) return "";
    const std::filesystem::path resolved(file);
    return resolved.parent_path() == std::filesystem::path(folder) ? resolved.filename().string() : "";
}
