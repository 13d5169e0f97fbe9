// The media operations of the player, each one MCI command text.
#pragma once

#include <string>

#include "files/lyrics.h"

/// Length of the current song in ms; 0 after a refused query (reported, then a 10 s pause).
long long get_length(MP3 mp);
/// Play position of the current song in ms, or the largest 64-bit value when refused.
long long getCurrentPlayTime();
/// Pauses the current song; result ignored.
void pauseMP3();
/// Resumes the current song where it was paused; result ignored.
void resumeMP3();
/// Moves the current song to `ms`: playing on from there when `playing`, else held there.
/// False when the device refused.
bool seekMP3(long long ms, bool playing);
/// Closes the current song's device; result ignored.
void stopMP3();
/// Closes the device `alias`; result ignored.
void close_alias(const std::string& alias);
/// The alias of the current device, copied under state_mutex.
std::string current_alias();
