// The media operations of the player, each one MCI command text.
#pragma once

#include <string>

#include "files/lyrics.h"
#include "platform/seam.h"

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
/// Sends a fixed command to the current device: `format` with "%s" for its alias and, where
/// it has one, "%lld" for `number` after it. Made on the stack, since the aliases are short: the
/// commands of every poll never need the heap, and never fail for want of it. 0 or an MCI
/// error code (any non-zero, unsent, for a text too long, which the player's never are).
MCIERROR send_to_current(const char* format, char* reply, UINT reply_capacity, long long number = 0);
