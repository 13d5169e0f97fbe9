#include <windows.h>

#include "file_system.h"

namespace fs = std::filesystem;

std::optional<FolderId> folder_id(const fs::path& path, std::error_code& ec) {
    // Backup semantics: the only way to open a folder itself.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec.assign(static_cast<int>(GetLastError()), std::system_category());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    if (!known) ec.assign(static_cast<int>(GetLastError()), std::system_category());
    CloseHandle(h);
    if (!known) return std::nullopt;
    return FolderId{info.dwVolumeSerialNumber,
                    static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

// Windows keeps its virtual folders out of the file system.
std::vector<FolderId> system_folder_ids() { return {}; }

bool is_hidden_folder(const fs::path& path, std::string_view) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}
