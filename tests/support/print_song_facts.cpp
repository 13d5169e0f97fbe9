// Prints the song facts of each path on the command line, one line a song ("PATH: title=... |
// ms=..."), for the checks that compare the Windows build's reading with the Linux one's.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "facts_text.h"
#include "files/song_facts.h"

namespace {

// The paths in UTF-8: on Windows from the wide command line, as the ANSI one loses characters.
std::vector<std::string> paths(int argc, char** argv) {
#ifdef _WIN32
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; wide != nullptr && i < count && i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string path(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, path.data(), size, nullptr, nullptr);
        path.resize(path.size() - 1);
        out.push_back(path);
    }
    LocalFree(wide);
    return out;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& path : paths(argc, argv)) std::printf("%s: %s\n", path.c_str(), facts_text(song_facts(path, path)).c_str());
    return 0;
}
