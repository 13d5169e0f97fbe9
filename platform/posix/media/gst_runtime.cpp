// GStreamer is started with the layer's media part, and must stay silent because the terminal
// is the screen.
#include "gst_runtime.h"

#include <gst/gst.h>

#include <atomic>

namespace {

// GStreamer's plugins report through GLib's log; a stray line would tear the lyric screen.
// Only a fatal message, which ends the process anyway, still gets through.
GLogWriterOutput quiet_writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) != 0) {
        return g_log_writer_default(level, fields, count, data);
    }
    return G_LOG_WRITER_HANDLED;
}

std::atomic<bool> ready{false};

bool begin() {
    g_log_set_writer_func(quiet_writer, nullptr, nullptr);
    // A registry rebuild in a helper process would print that process's warnings
    // straight onto our terminal; in-process they go through the writer above.
    gst_registry_fork_set_enabled(FALSE);
    if (gst_init_check(nullptr, nullptr, nullptr) != TRUE) return false;
    // GST_DEBUG in the user's environment would otherwise print onto the screen.
    // NULL names the default log function. The parentheses skip the header's macro of
    // the same name, whose function-to-void-pointer comparison clang's -Wpedantic rejects.
    (gst_debug_remove_log_function)(nullptr);
    gst_debug_set_active(FALSE);
    return true;
}

}  // namespace

bool start_gstreamer() {
    static const bool started = [] {
        const bool up = begin();
        ready.store(up);
        return up;
    }();
    return started;
}

bool gstreamer_ready() { return ready.load(); }
