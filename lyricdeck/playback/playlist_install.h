// Reading the playlist at start-up and installing it for the threads that share it.
#pragma once

#include <string>
#include <vector>

#include "files/lyrics.h"

/// Installs `entries` as the list's songs under state_mutex, since the watchers already read
/// the list's size.
void install_entries(Song_List& list, std::vector<MP3_with_LRC> entries);

/// Reads "<id>.txt" into `list` like Song_List::read; when no song comes of it, shows one line
/// in the window that names the file and says what is wrong, so an idle player says why.
void load_playlist(Song_List& list, const std::string& id);
