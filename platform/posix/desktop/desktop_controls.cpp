// The seam's desktop functions on Linux.
#include "platform/seam.h"

void start_desktop_controls(PlayerRequestSink) {}

void publish_now_playing(const NowPlaying&) {}
