// Finding the media and lyrics files under a folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "song.h"

/// What the scan left out, by kind: files and folders that real libraries hold but that are no
/// songs.
struct Skipped {
    std::size_t apple_double = 0;    // "._song.mp3": macOS keeps a file's attributes in it
    std::size_t hidden_folders = 0;  // hidden folders, the trash and Windows' system folders
    std::size_t empty_files = 0;     // media names of zero bytes
    std::size_t not_audio = 0;       // media names whose first bytes are no audio container
};

/// What was found under a folder: its media and lyrics files, warnings for what below it could
/// not be read, what was left out, or (`error` not empty) why the folder itself could not be
/// read.
struct FolderScan {
    std::vector<FoundFile> files;
    std::vector<std::string> warnings;
    Skipped skipped;
    std::string error;
};

/// Whether a sub-folder is one that no library keeps songs in: a desktop trash (".Trash*"),
/// Windows' "$RECYCLE.BIN" or "System Volume Information" (found on drives used by both).
bool is_system_folder_name(const std::string& name);

/// The media and lyrics files (regular files, or links to them) under `top` and all its
/// sub-folders, leaving out hidden and system folders, AppleDouble files and media names that
/// hold no audio. Links to folders are followed, but each folder is read once, so a link that
/// leads back up ends there, and the system's virtual folders are never entered.
FolderScan scan_folder(const std::filesystem::path& top);
