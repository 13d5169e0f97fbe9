// Finding the media and lyrics files under a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "song.h"

/// What was found under a folder: its media and lyrics files, warnings for what below it could
/// not be read, or (`error` not empty) why the folder itself could not be read.
struct FolderScan {
    std::vector<FoundFile> files;
    std::vector<std::string> warnings;
    std::string error;
};

/// The media and lyrics files (regular files, or links to them) under `top` and all its
/// sub-folders. Links to folders are followed, but each folder is read once, so a link that
/// leads back up ends there.
FolderScan scan_folder(const std::filesystem::path& top);
