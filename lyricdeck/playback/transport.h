// Pause, resume and go-to for the current song, carried out on the main thread.
#pragma once

/// Carries out the queued pause, resume and go-to requests on the current song, in order;
/// true when its position jumped, so that the lines shown must follow it. Main thread.
bool carry_out_transport();
/// A song starts: it plays, whatever the one before was (a switch while paused plays).
void transport_song_started();
