// Requests to act on the player: next, previous, pause, resume, pause/resume and go to a
// position. The hotkeys, MPRIS and the media keys are only sources of them.
//
// Threads: ask_player may be called from any thread, at any time, also before the list is
// read; it takes a short lock of its own (never state_mutex) and returns at once. Requests are
// queued in order and each is carried out once:
//  - next and previous by the track-switch watcher's cycle (carry_out_switches), which owns the
//    moves of T.pos;
//  - pause, resume and go-to by the main thread (carry_out_transport, called by the lyric
//    display loop and the playlist loop's wait), which owns the song's device from its open to
//    its close, so a pause can never land between a song's open and its play.
#pragma once

#include <string>
#include <vector>

#include "platform/seam.h"

/// One queued request, and where it came from (for the log).
struct PlayerAsk {
    PlayerRequest request;
    long long position_ms;
    const char* source;
};

/// Queues `request` from the desktop (`position_ms` for go_to only); any thread. The sink
/// that the layer's desktop controls are given. A request that does not fit in memory is lost.
void ask_player(PlayerRequest request, long long position_ms) noexcept;
/// Queues `request` from `source` (a string that lives for the run, e.g. "Ctrl+Right").
void ask_player(PlayerRequest request, long long position_ms, const char* source) noexcept;

/// What `ask` is, for the log: "next from Ctrl+Right", "go to 61000 ms from the desktop".
std::string described(const PlayerAsk& ask);

/// Takes the queued next and previous requests, oldest first; the track-switch watcher. Short
/// of memory none are taken: they wait for the next call.
std::vector<PlayerAsk> take_switch_requests() noexcept;

/// Takes the queued pause, resume and go-to requests, oldest first; the main thread. Short of
/// memory none are taken: they wait for the next call.
std::vector<PlayerAsk> take_transport_requests() noexcept;

/// Drops every queued request (tests, between runs).
void forget_player_requests();
