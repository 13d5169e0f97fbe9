// What the scan asks of each system's file system: which folder is which, and which are hidden.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

/// One folder, however it is reached: device and file number (Linux), volume and file index
/// (Windows).
using FolderId = std::pair<std::uint64_t, std::uint64_t>;

/// The identity of the folder at `path` (links followed); none, with the reason in `ec`, when
/// it cannot be told.
std::optional<FolderId> folder_id(const std::filesystem::path& path, std::error_code& ec);

/// One sub-folder or regular file of a folder (links followed): where it is and its name in
/// UTF-8 (none for a Windows name that is not valid UTF-16).
struct FolderEntry {
    std::filesystem::path path;
    std::optional<std::string> name;
    bool is_folder;
};

/// The sub-folders and regular files of `folder`, in no order; with the reason in `ec` when it
/// could not be read (entries may hold what was read before the failure).
std::vector<FolderEntry> read_folder(const std::filesystem::path& folder, std::error_code& ec);

/// The first `size` bytes of `file` (fewer when it is shorter); none when it cannot be read.
std::optional<std::string> read_start(const std::filesystem::path& file, std::size_t size);

/// The folders never entered: the system's virtual file systems (Linux: /proc, /sys, /dev,
/// /run), which links such as one to "/" would otherwise lead into.
std::vector<FolderId> system_folder_ids();

/// Whether the sub-folder `name` at `path` is hidden: Linux, a name starting with a dot;
/// Windows, the hidden attribute.
bool is_hidden_folder(const std::filesystem::path& path, std::string_view name);
