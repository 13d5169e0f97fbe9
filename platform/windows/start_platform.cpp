// start_platform on Windows: the system serves the seam's calls, and the little that the glue
// starts of its own begins where it must. The console text streams (console_streams.cpp) and,
// for the player, the move to a classic console window (classic_console_at_start.cpp) are
// static objects that run before main, ahead of any output or window call; the media keys'
// thread starts in start_desktop_controls. Nothing is left to start here, and no query starts
// anything later.
#include "platform/seam.h"

void start_platform(const PlatformParts&) {}
