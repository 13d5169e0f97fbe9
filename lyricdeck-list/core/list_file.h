// Putting list3.txt into the folder without ever losing the list that was there.
#pragma once

#include <filesystem>
#include <string>

/// The name of the list file the player reads.
extern const char* const list_file_name;

/// How putting the list in place ended: `error` says why it failed; otherwise the list was
/// written (the old one renamed to `backup`, when there was one) or was `unchanged`.
struct ListWrite {
    std::string error;
    bool unchanged = false;
    std::string backup;
};

/// Puts `text` into `folder`/list3.txt. The new list is written in full under another name
/// first; an old list holding anything else is then renamed to list3.txt.bak (list3.txt.1.bak,
/// list3.txt.2.bak, ... when that is taken), and the new one takes its place. On any failure
/// the old list stays where it was.
ListWrite write_list_file(const std::filesystem::path& folder, const std::string& text);
