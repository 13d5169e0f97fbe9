// The audio sink that each pipeline plays into.
#pragma once

#include <gst/gst.h>

/// A new owned sink: the default sound output, else a clock-paced null sink; null if neither exists.
GstElement* make_audio_output();
