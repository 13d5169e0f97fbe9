// Installing the playlist: the files are read without the lock, the result installed with it.
#include "files/lyrics.h"
#include "state/shared_state.h"

void Song_List::read(std::string id) {
    std::vector<MP3_with_LRC> entries = read_playlist(id);
    std::lock_guard<std::mutex> lock(state_mutex);
    vec = std::move(entries);
}
