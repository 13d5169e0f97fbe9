// Folder listings on Linux: the names and types that reading the folder gives, matched byte
// for byte, as the kernel matches names.
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <functional>
#include <unordered_map>

namespace {

// The folder part of `path` and the name in it; false for a name a listing cannot answer for
// (".", "..", a path ending in a slash, or one with a NUL byte, which the system calls cut).
bool split(std::string_view path, std::string_view& folder, std::string_view& name) {
    if (path.find('\0') != std::string_view::npos) return false;
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

constexpr std::size_t none = ~std::size_t{0};

// The wanted names of one folder, each once, with the paths that name it chained: a table
// open by address, built once per listing (a list may name one file many times).
class WantedNames {
public:
    WantedNames(const std::vector<std::size_t>& indices, const std::vector<std::string_view>& names)
        : names_(names), next_(names.size(), none) {
        std::size_t size = 16;
        while (size < indices.size() * 2) size *= 2;
        slots_.assign(size, none);
        for (const std::size_t i : indices) {
            std::size_t& slot = find(names[i]);
            if (slot != none) next_[i] = slot;
            slot = i;
        }
    }

    // The last path that names `name`, then each earlier one through `next`; none if none.
    std::size_t first(std::string_view name) { return find(name); }
    std::size_t next(std::size_t i) const { return next_[i]; }

private:
    std::size_t& find(std::string_view name) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>()(name) & mask;; at = (at + 1) & mask) {
            if (slots_[at] == none || names_[slots_[at]] == name) return slots_[at];
        }
    }

    const std::vector<std::string_view>& names_;
    std::vector<std::size_t> next_;
    std::vector<std::size_t> slots_;
};

// Reads `folder` once and marks each of `indices` (paths in it, named by `names`) regular or
// no_file; leaves them unknown when the folder cannot be read, and for an entry whose type the
// listing does not give or that is a link (its target needs a look of its own).
void list_folder(const std::string& folder, const std::vector<std::size_t>& indices,
                 const std::vector<std::string_view>& names, std::vector<Listed>& listed) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(fd < 0 ? nullptr : ::fdopendir(fd), ::closedir);
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return;
    }
    WantedNames wanted(indices, names);
    for (const std::size_t i : indices) listed[i] = Listed::no_file;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) break;
        const Listed kind = entry->d_type == DT_REG                                  ? Listed::regular
                            : entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK ? Listed::unknown
                                                                                     : Listed::no_file;
        for (std::size_t i = wanted.first(entry->d_name); i != none; i = wanted.next(i)) listed[i] = kind;
    }
    // A listing cut short by an error says nothing of the names it did not reach.
    if (errno != 0) {
        for (const std::size_t i : indices) listed[i] = Listed::unknown;
    }
}

}  // namespace

std::vector<Listed> list_folders_of(const std::vector<std::string>& paths) {
    std::vector<Listed> listed(paths.size(), Listed::unknown);
    std::vector<std::string_view> names(paths.size());
    std::unordered_map<std::string_view, std::vector<std::size_t>> folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string_view folder;
        if (split(paths[i], folder, names[i])) folders[folder].push_back(i);
    }
    for (const auto& [folder, indices] : folders) {
        if (indices.size() >= paths_per_listed_folder) list_folder(std::string(folder), indices, names, listed);
    }
    return listed;
}
