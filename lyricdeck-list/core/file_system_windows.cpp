/*
 * Windows forms of the scan's file system calls, each opening and closing its own handle with no
 * state kept between calls. A folder's identity comes from a handle opened with backup semantics,
 * as volume serial plus 64-bit file index. Listing uses FindFirstFileExW and FindNextFileW,
 * turning each name to UTF-8; reading a file's start uses an ifstream; hiddenness is the hidden
 * attribute.
 */
#include <windows.h>

#include <fstream>

#include "file_system.h"

namespace fs = std::filesystem;

std::optional<FolderId> folder_id(const fs::path& path, std::error_code& ec) {
    // Backup semantics: the only way to open a folder itself.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The error is taken before CloseHandle, which could change the last error; the same order
    // holds below.
    if (h == INVALID_HANDLE_VALUE) {
        ec.assign(static_cast<int>(GetLastError()), std::system_category());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    if (!known) ec.assign(static_cast<int>(GetLastError()), std::system_category());
    CloseHandle(h);
    if (!known) return std::nullopt;
    // The high half of the index is shifted 32 bits and joined with the low half.
    return FolderId{info.dwVolumeSerialNumber,
                    static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

namespace {

// The UTF-8 form of a name; none when it holds a lone surrogate.
std::optional<std::string> utf8_name(const wchar_t* name) {
    // With a length of -1 the size counts the terminating zero; failure, a lone surrogate
    // included, gives 0 and none.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, text.data(), size, nullptr, nullptr);
    // Drops the terminating zero that the conversion wrote.
    text.pop_back();
    return text;
}

}  // namespace

// The system's own calls: the C runtime's folder reading stops at 260 characters, long form or
// not.
std::vector<FolderEntry> read_folder(const fs::path& folder, std::error_code& ec) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                      FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
        ec.assign(static_cast<int>(GetLastError()), std::system_category());
        return entries;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Device entries are left out of the listing.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) continue;
        entries.push_back({folder / found.cFileName, utf8_name(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(h, &found) != 0);
    // FindNextFileW fails at the end too; only a code other than ERROR_NO_MORE_FILES is reported,
    // the entries read so far kept.
    if (GetLastError() != ERROR_NO_MORE_FILES) ec.assign(static_cast<int>(GetLastError()), std::system_category());
    FindClose(h);
    return entries;
}

std::optional<std::string> read_start(const fs::path& file, std::size_t size) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string start(size, '\0');
    in.read(start.data(), static_cast<std::streamsize>(size));
    // A short file sets only end-of-file, not bad, so it gives fewer bytes, counted by gcount.
    if (in.bad()) return std::nullopt;
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

// Windows keeps its virtual folders out of the file system.
std::vector<FolderId> system_folder_ids() { return {}; }

// When the attributes cannot be read the folder counts as not hidden.
bool is_hidden_folder(const fs::path& path, std::string_view) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}
