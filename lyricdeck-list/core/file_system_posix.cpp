#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <string>
#include <utility>

#include "file_system.h"

namespace fs = std::filesystem;

namespace {

// The folders read last, kept open by their paths: what lies in them is then reached by its name
// alone. A call given a whole path walks every part of it, which makes a deep tree cost the
// square of its depth.
class OpenFolders {
public:
    ~OpenFolders() {
        for (const auto& [path, fd] : recent_) close(fd);
    }

    // The open folder at `path`, or -1.
    int find(const std::string& path) const {
        for (const auto& [p, fd] : recent_) {
            if (p == path) return fd;
        }
        return -1;
    }

    void keep(std::string path, int fd) {
        recent_.emplace_front(std::move(path), fd);
        if (recent_.size() > most) {
            close(recent_.back().second);
            recent_.pop_back();
        }
    }

private:
    // Enough for the folder being read and its parents a few levels up; far below any limit
    // on open files.
    static constexpr std::size_t most = 64;
    std::list<std::pair<std::string, int>> recent_;
};

OpenFolders open_folders;

// The open folder that holds `path` and the name in it; else the current folder and the path.
std::pair<int, std::string> where(const fs::path& path) {
    const int fd = path.has_parent_path() ? open_folders.find(path.parent_path().native()) : -1;
    return fd >= 0 ? std::pair{fd, path.filename().native()} : std::pair{AT_FDCWD, path.native()};
}

}  // namespace

std::optional<FolderId> folder_id(const fs::path& path, std::error_code& ec) {
    struct stat st {};
    const auto [at, name] = where(path);
    if (fstatat(at, name.c_str(), &st, 0) != 0) {
        ec.assign(errno, std::generic_category());
        return std::nullopt;
    }
    return FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::vector<FolderEntry> read_folder(const fs::path& folder, std::error_code& ec) {
    std::vector<FolderEntry> entries;
    const auto [at, name] = where(folder);
    const int fd = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int listing = fd < 0 ? -1 : dup(fd);
    DIR* const dir = listing < 0 ? nullptr : fdopendir(listing);
    if (dir == nullptr) {
        ec.assign(errno, std::generic_category());
        if (listing >= 0) close(listing);
        if (fd >= 0) close(fd);
        return entries;
    }
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        bool is_folder = entry->d_type == DT_DIR;
        bool is_file = entry->d_type == DT_REG;
        // Links are followed; some file systems tell no types at all.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(fd, entry->d_name, &st, 0) == 0) {
                is_folder = S_ISDIR(st.st_mode);
                is_file = S_ISREG(st.st_mode);
            }
        }
        if (is_folder || is_file) entries.push_back({folder / entry->d_name, std::string(entry_name), is_folder});
        errno = 0;
    }
    if (errno != 0) ec.assign(errno, std::generic_category());
    closedir(dir);
    open_folders.keep(folder.native(), fd);
    return entries;
}

std::optional<std::string> read_start(const fs::path& file, std::size_t size) {
    const auto [at, name] = where(file);
    const int fd = openat(at, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string start(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, start.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    start.resize(got);
    return start;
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
