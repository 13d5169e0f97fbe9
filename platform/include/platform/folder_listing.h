// What the folders of many files hold, read with one listing per folder instead of a look at
// each file: a missing file then costs no call at all, and a regular one no look before its
// open (under Wine a missing name costs a scan of its whole folder).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// What a folder's listing tells of one path.
enum class Listed : unsigned char {
    unknown,  // not listed, a link, or a name a listing cannot answer for: look at the file
    no_file,  // its folder holds no regular file or link by that name: nothing to open
    regular,  // a regular file in its folder (still checked once open)
};

/// A folder is listed only when at least this many of the paths are in it: one look at a
/// file costs less than reading a large folder for it.
constexpr std::size_t paths_per_listed_folder = 8;

/// For each of `paths`, what the listing of its folder holds under its name; each folder that
/// enough of them name is read once. A folder that cannot be read leaves its paths unknown.
std::vector<Listed> list_folders_of(const std::vector<std::string>& paths);
