#include <sys/stat.h>

#include <cerrno>

#include "file_system.h"

namespace fs = std::filesystem;

std::optional<FolderId> folder_id(const fs::path& path, std::error_code& ec) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ec.assign(errno, std::generic_category());
        return std::nullopt;
    }
    return FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::vector<FolderEntry> read_folder(const fs::path& folder, std::error_code& ec) {
    std::vector<FolderEntry> entries;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        const bool is_folder = it->is_directory(type_ec);
        if (!is_folder && !it->is_regular_file(type_ec)) continue;
        entries.push_back({it->path(), it->path().filename().string(), is_folder});
    }
    return entries;
}

std::vector<FolderId> system_folder_ids() {
    std::vector<FolderId> ids;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"}) {
        std::error_code ignored;
        if (const std::optional<FolderId> id = folder_id(folder, ignored)) ids.push_back(*id);
    }
    return ids;
}

bool is_hidden_folder(const fs::path&, std::string_view name) { return !name.empty() && name[0] == '.'; }
