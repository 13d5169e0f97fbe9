// The media layer as one part of the layer's start-up.
#pragma once

namespace media_part {
/// Starts GStreamer and enlists with job control the hold that keeps every song paused while
/// the process is stopped (Ctrl+Z); once. False when GStreamer cannot start: every media
/// command is then refused with a driver error, as before this is called.
bool start();
}  // namespace media_part
