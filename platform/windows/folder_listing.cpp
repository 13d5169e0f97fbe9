// Folder listings on Windows: the names and attributes that FindFirstFileExW gives, matched
// without regard to case as the file system matches them.
#include "platform/folder_listing.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "wide_path.h"

namespace {

// Orders names as the file system compares them: by the system's upper-case table.
struct IgnoringCase {
    bool operator()(std::wstring_view a, std::wstring_view b) const {
        return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    }
};

// The folder part of `path` (wide) and the name in it; false for a name that a listing cannot
// answer for, because the system changes it before a look-up ("song.lrc." or "song.lrc " is
// "song.lrc"), or it may be a short 8.3 name, a stream, a pattern or "." or "..", and for a
// device or long-form path.
bool split(const std::wstring& path, std::wstring& folder, std::wstring_view& name) {
    if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/')) return false;
    const std::size_t cut = path.find_last_of(L"\\/");
    std::size_t start = cut == std::wstring::npos ? 0 : cut + 1;
    // "C:song.lrc" is the name in drive C's current folder.
    if (cut == std::wstring::npos && path.size() > 2 && path[1] == L':') start = 2;
    folder = path.substr(0, start) + L"*";
    name = std::wstring_view(path).substr(start);
    if (name.empty() || name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ') return false;
    return name.find_first_of(L"~:*?\"<>|") == std::wstring_view::npos;
}

using Wanted = std::map<std::wstring_view, std::vector<std::size_t>, IgnoringCase>;

// Marks each wanted name of the folder (its pattern "<folder>\*") regular or no_file; leaves
// them unknown when the folder cannot be read, or for an entry that is a link or a reparse
// point of another kind.
void list_folder(const std::wstring& pattern, const Wanted& wanted, std::vector<Listed>& listed) {
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                      FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) return;
    std::vector<std::pair<const std::vector<std::size_t>*, Listed>> seen;
    do {
        const auto at = wanted.find(std::wstring_view(found.cFileName));
        if (at == wanted.end()) continue;
        const DWORD attributes = found.dwFileAttributes;
        seen.emplace_back(&at->second, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Listed::unknown
                                       : (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0
                                           ? Listed::no_file
                                           : Listed::regular);
    } while (FindNextFileW(h, &found) != 0);
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(h);
    // A listing cut short by an error says nothing of the names it did not reach.
    if (!whole) return;
    for (const auto& [_, indices] : wanted) {
        for (const std::size_t i : indices) listed[i] = Listed::no_file;
    }
    for (const auto& [indices, kind] : seen) {
        for (const std::size_t i : *indices) listed[i] = kind;
    }
}

}  // namespace

std::vector<Listed> list_folders_of(const std::vector<std::string>& paths) {
    std::vector<Listed> listed(paths.size(), Listed::unknown);
    // Only ASCII paths: a path beyond ASCII may be UTF-8 or ANSI, and which one the open uses
    // depends on which of the two exists (wide_path).
    std::vector<std::wstring> wide(paths.size());
    std::map<std::wstring, Wanted, IgnoringCase> folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (has_non_ascii(paths[i]) || paths[i].find('\0') != std::string::npos) continue;
        wide[i] = wide_path(paths[i]);
        std::wstring folder;
        std::wstring_view name;
        if (split(wide[i], folder, name)) folders[std::move(folder)][name].push_back(i);
    }
    for (const auto& [folder, names] : folders) {
        std::size_t count = 0;
        for (const auto& [_, indices] : names) count += indices.size();
        if (count >= paths_per_listed_folder) list_folder(folder, names, listed);
    }
    return listed;
}
