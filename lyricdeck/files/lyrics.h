// The in-memory records of songs and lyrics, and the readers of the two file kinds.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lyric_line.h"

/// The lyrics of one song, sorted; `now` is the next line to show. Its members are defined in
/// lyrics.cpp, but for print_back, which draws (display/lyric_display.cpp).
struct LRC {
    std::string pos;
    std::vector<linelrc> s;
    int now;

    LRC() : pos(), s(), now(0) {}
    /// Replaces the lines with those of the file at `p`; empties everything if it does not open
    /// or does not fit in memory.
    void read(std::string p);
    /// As read, with `bytes` the whole content of the file at `p`, read already.
    void read_bytes(std::string p, std::string_view bytes);
    void clear();
    /// Time of line `now`, or the largest 64-bit value when no line is left.
    long long back_time();
    /// Shows line `now` on the screen and moves `now` on (with `fg` false: nothing).
    void print_back(bool fg);
};

/// One media file; `play` is one of the media commands (media/media_commands.cpp).
struct MP3 {
    std::string pos;

    MP3() : pos() {}
    explicit MP3(std::string s) : pos(std::move(s)) {}
    /// Opens the file under a fresh alias and starts it; false (with a message) when refused.
    bool play();
};

/// One song of the playlist: its lyrics and its media file; `play` starts it in the playlist
/// loop (playback/song_list.cpp).
struct MP3_with_LRC {
    LRC l;
    MP3 m;

    /// Reads the lyrics at `s`; the media file is `t`.
    MP3_with_LRC(std::string s, std::string t) : l(), m(std::move(t)) { l.read(std::move(s)); }
    /// The lyrics read already; the media file is `t`.
    MP3_with_LRC(LRC lyrics, std::string t) : l(std::move(lyrics)), m(std::move(t)) {}
    /// Starts the song and makes its lyrics and length current.
    void play();
};

/// The playlist and the index of the current song; its members are the playlist's own
/// (playback/song_list.cpp).
struct Song_List {
    std::vector<MP3_with_LRC> vec;
    int pos = 0;

    /// Reads "<id>.txt" and every lyrics file named in it (read_playlist), then installs the
    /// entries under state_mutex, since the watchers already read the list's size.
    void read(std::string id);
    /// The playlist loop; returns only when the list is empty.
    void Play();
    /// Moves `pos` forward by `x` entries, wrapping.
    void add(int x);
    /// Moves `pos` back by `x` entries, wrapping.
    void del(int x);
};

/// What a read of the playlist file found.
struct PlaylistFile {
    /// False when the file is missing, unreadable or not a regular file.
    bool opened = false;
    /// The songs, each with its lyrics read; none when the file did not open.
    std::vector<MP3_with_LRC> entries;
};

/// Reads the playlist file "<id>.txt" and every lyrics file named in it. Touches no shared
/// state: the caller installs the entries.
PlaylistFile read_playlist(const std::string& id);
