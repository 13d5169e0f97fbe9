// Installing the playlist: the files are read without the lock, the result installed with it.
#include "playback/playlist_install.h"

#include <new>

#include "display/screen.h"
#include "state/shared_state.h"

void install_entries(Song_List& list, std::vector<MP3_with_LRC> entries) {
    std::lock_guard<std::mutex> lock(state_mutex);
    list.vec = std::move(entries);
}

void load_playlist(Song_List& list, const std::string& id) {
    PlaylistFile file = read_playlist(id);
    const bool opened = file.opened;
    const bool empty = file.entries.empty();
    install_entries(list, std::move(file.entries));
    if (!empty) return;
    std::lock_guard<std::mutex> lock(state_mutex);
    // On the screen rather than standard error, so that a Ctrl+M redraw keeps it; short of
    // memory for it, the screen stays blank.
    try {
        const std::string name = id + ".txt";
        S.print(opened ? name + " 里没有歌曲！" : "无法打开 " + name + "！");
    } catch (const std::bad_alloc&) {
    }
    S.reprint();
}
