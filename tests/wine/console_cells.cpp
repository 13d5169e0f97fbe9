// Test helper: prints what the console of the running program NAME (lyricdeck.exe) shows.
// First line "COLSxROWS of a buffer of COLSxROWS": the window (the visible part of the shown
// screen buffer) and that buffer; then each row of the window, trailing blanks dropped, in UTF-8.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The Windows process id of the first process called `name`; 0 when there is none.
DWORD process_called(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: console_cells NAME\n");
        return 2;
    }
    const DWORD pid = process_called(argv[1]);
    FreeConsole();
    if (pid == 0 || AttachConsole(pid) == 0) {
        std::fprintf(stderr, "cannot attach to the console of %s\n", argv[1]);
        return 1;
    }
    // CONOUT$ is the screen buffer the console shows, whichever the program made active.
    HANDLE shown = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (shown == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(shown, &info) == 0) {
        std::fprintf(stderr, "cannot read the console's screen buffer\n");
        return 1;
    }
    const SMALL_RECT w = info.srWindow;
    const int columns = w.Right - w.Left + 1;
    std::string out = std::to_string(columns) + "x" + std::to_string(w.Bottom - w.Top + 1) + " of a buffer of " +
                      std::to_string(info.dwSize.X) + "x" + std::to_string(info.dwSize.Y) + "\n";
    std::vector<wchar_t> cells(static_cast<std::size_t>(columns));
    for (SHORT y = w.Top; y <= w.Bottom; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(shown, cells.data(), static_cast<DWORD>(columns), COORD{w.Left, y}, &got);
        std::wstring row(cells.data(), got);
        row.erase(row.find_last_not_of(L' ') + 1);
        char bytes[1024];
        const int n = WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(row.size()), bytes, sizeof bytes,
                                          nullptr, nullptr);
        out.append(bytes, static_cast<std::size_t>(n > 0 ? n : 0));
        out += '\n';
    }
    // Not through the console: the caller reads it from a pipe or file.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
