// Test helpers that call GStreamer directly. Kept apart from the seam header, whose TRUE and
// FALSE constants clash with GLib's macros.
#pragma once

#include <string>

/// Encodes `wav` into `out` through a gst-launch fragment ("lamemp3enc ! xingmux"); false if it cannot.
bool encode_audio(const std::string& wav, const std::string& out, const std::string& encoder);

/// Whether ALSA's default device opens for playback under the current ALSA configuration.
bool alsa_default_device_opens();

/// Switches GStreamer's debug output on at warning level (as GST_DEBUG=2 would), or off.
void set_gstreamer_debug_output(bool on);

/// Logs a warning and a critical through GLib, as plugins and failed checks do.
void log_glib_warnings();
