// Whether a file holds audio, told by its first bytes, as a player's demuxer would tell it.
#pragma once

#include <cstddef>
#include <string_view>

/// How many of a file's first bytes `starts_like_audio` looks at.
constexpr std::size_t audio_signature_size = 16;

/// True when `head` (a file's first bytes) starts a container that the listed extensions name:
/// an ID3v2 tag or an MPEG audio frame (MP3, ADTS AAC), FLAC, Ogg (Vorbis, Opus), an MP4 box
/// (M4A), RIFF or RF64 WAVE, ADIF AAC, or ASF (WMA). Text, pictures and empty files do not.
bool starts_like_audio(std::string_view head);
