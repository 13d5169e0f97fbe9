#include "lyrics.h"

#include <new>
#include <string_view>

#include "platform/heap_advice.h"
#include "platform/regular_file.h"
#include "platform/text_decoding.h"
#include "platform/text_lines.h"
#include "lyric_lines.h"
#include "lyrics_fetch.h"
#include "tag_lyrics.h"

void LRC::clear() {
    pos.clear();
    s.clear();
    now = 0;
}

void LRC::read(std::string p) {
    // A file that fits in memory can still outgrow it while parsed: it then counts as one that
    // does not open, as one too large to read does.
    try {
        // A song named as its own lyrics file: the lyrics come from its tags.
        if (std::optional<std::vector<linelrc>> tagged = lyrics_from_tags(p)) {
            s = std::move(*tagged);
            pos = std::move(p);
            return;
        }
        FileBytes file;
        if (!file.read(p)) {
            clear();
            return;
        }
        read_bytes(std::move(p), file.text());
    } catch (const std::bad_alloc&) {
        clear();
    }
}

long long LRC::back_time() { return now < static_cast<int>(s.size()) ? s[now].t.tot : never; }


void LRC::read_bytes(std::string p, std::string_view file_bytes) {
    s.clear();
    pos = std::move(p);
    {
        // UTF-16 and legacy encodings become UTF-8 here; UTF-8 is read in place.
        std::string decoded;
        read_lyric_lines(to_utf8(file_bytes, decoded) ? decoded : file_bytes, s);
    }
    // The scratch arrays and the decoded text are gone; what the heap keeps free of them goes
    // back too, so that what stays is what the lines hold.
    constexpr std::size_t many_lines = 1 << 16;
    if (s.size() >= many_lines) give_back_free_heap();
}

namespace {

// The lyrics at `path` from what the readers fetched, as MP3_with_LRC reads them itself.
LRC fetched_lyrics(std::string path, Fetched fetched, std::string_view bytes) {
    LRC lyrics;
    try {
        if (fetched == Fetched::whole) {
            lyrics.read_bytes(std::move(path), bytes);
        } else if (fetched == Fetched::read_by_caller) {
            lyrics.read(std::move(path));  // never throws
        }
    } catch (const std::bad_alloc&) {
        lyrics.clear();
    }
    return lyrics;
}

PlaylistFile read_playlist_file(const std::string& id) {
    PlaylistFile list;
    FileBytes file;
    list.opened = file.read(id + ".txt");  // a file that does not open reads as an empty one
    // Notepad's "Unicode" is UTF-16; its paths are read as the same paths in UTF-8.
    std::string utf8;
    TextLines lines(without_byte_order_mark(utf16_to_utf8(file.text(), utf8) ? utf8 : file.text()));
    std::vector<std::string> lyrics_paths;
    std::vector<std::string> media_paths;
    lyrics_paths.reserve(lines.upper_bound() / 2);
    media_paths.reserve(lines.upper_bound() / 2);
    std::string_view lyrics_path;
    std::string_view media_path;
    while (lines.next(lyrics_path) && lines.next(media_path)) {
        lyrics_paths.emplace_back(lyrics_path);
        media_paths.emplace_back(media_path);
    }
    // Every lyrics file is read now, so that switching songs never waits for a disk; threads
    // fetch the bytes ahead while this one parses them in list order.
    list.entries.reserve(lyrics_paths.size());
    fetch_in_order(lyrics_paths, [&](std::size_t i, Fetched fetched, std::string_view bytes) {
        list.entries.emplace_back(fetched_lyrics(std::move(lyrics_paths[i]), fetched, bytes), std::move(media_paths[i]));
    });
    return list;
}

}  // namespace

PlaylistFile read_playlist(const std::string& id) {
    try {
        return read_playlist_file(id);
    } catch (const std::bad_alloc&) {
        return {};
    }
}
