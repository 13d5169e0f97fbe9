// GStreamer start-up for the media layer.
#pragma once

/// Starts GStreamer once (later calls only answer), with its messages kept off the terminal;
/// false if it cannot.
bool start_gstreamer();
/// Whether start_gstreamer() has started GStreamer: false before it.
bool gstreamer_ready();
