// The audio sink that each pipeline plays into.
#pragma once

#include <gst/gst.h>

/// A new owned sink, opened (READY): the sound device's sink found at the first call, else a
/// clock-paced null sink; null if neither can be made. Probes for a device once per process.
GstElement* make_audio_output();
