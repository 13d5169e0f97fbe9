// The floor of reading a list's lyrics files on Windows: the time to open and close each
// lyrics file that list3.txt names in the current folder, and to open, read and close each,
// one after another with nothing else done. load_ratios.sh runs it under Wine beside the player.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The lyrics paths of list3.txt (every other line), ASCII as the generated lists are.
std::vector<std::wstring> lyrics_paths() {
    std::vector<std::wstring> paths;
    FILE* list = std::fopen("list3.txt", "rb");
    if (list == nullptr) return paths;
    char line[4096];
    for (int n = 0; std::fgets(line, sizeof line, list) != nullptr; ++n) {
        if (n % 2 != 0) continue;
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        paths.emplace_back(path.begin(), path.end());
    }
    std::fclose(list);
    return paths;
}

// Milliseconds to open (and, with `read`, read whole) and close every one of `paths`.
double pass(const std::vector<std::wstring>& paths, bool read, int& opened) {
    static char buffer[1 << 16];
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    opened = 0;
    for (const std::wstring& path : paths) {
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        ++opened;
        DWORD got = 0;
        while (read && ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        }
        CloseHandle(h);
    }
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Milliseconds to ask the attributes of every one of `paths`; `existing` gets those that exist.
double looks(const std::vector<std::wstring>& paths, std::vector<std::wstring>& existing) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (const std::wstring& path : paths) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) existing.push_back(path);
    }
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
    const std::vector<std::wstring> paths = lyrics_paths();
    std::vector<std::wstring> existing;
    const double look_ms = looks(paths, existing);
    int opened = 0;
    const double open_ms = pass(existing, false, opened);
    const double read_ms = pass(existing, true, opened);
    std::printf("%zu lyrics paths: a look at each %.0f ms; the %d files that exist: open and close %.0f ms, "
                "open, read and close %.0f ms\n",
                paths.size(), look_ms, opened, open_ms, read_ms);
    return 0;
}
