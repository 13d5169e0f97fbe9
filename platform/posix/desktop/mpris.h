// The player on the session bus as an MPRIS 2.2 media player (org.mpris.MediaPlayer2), for the
// desktop's media keys and widgets, playerctl and lyric overlays.
#pragma once

namespace mpris {

/// Puts the player on the bus that the layer's start started, once; returns at once. Without a
/// session bus, or before it was started, nothing happens.
void start();
/// What the player told changed: a new song (`new_song`), a pause or resume, or a jump to
/// `position_ms` (`seeked`). Any thread; the signals go out on the bus thread, once the player
/// owns a name there; lost when memory runs short.
void changed(bool new_song, bool seeked, long long position_ms) noexcept;

}  // namespace mpris
