// The desktop's view of the player on Windows: nothing is published yet, and the media keys
// are not read yet.
#include "platform/seam.h"

void start_desktop_controls(PlayerRequestSink) {}

void publish_now_playing(const NowPlaying&) {}
