// GStreamer start-up for the media layer.
#pragma once

/// Starts GStreamer once, on the first call, with its messages kept off the terminal; false if it cannot.
bool gstreamer_ready();
