#include "media_gst_helpers.h"

#include <gst/gst.h>

bool encode_audio(const std::string& wav, const std::string& out, const std::string& encoder) {
    gst_init(nullptr, nullptr);
    const std::string description =
        "filesrc name=src ! wavparse ! audioconvert ! audioresample ! " + encoder + " ! filesink name=sink";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error != nullptr) {
        g_error_free(error);
        if (pipeline != nullptr) {
            gst_object_unref(pipeline);
        }
        return false;
    }
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_object_set(src, "location", wav.c_str(), nullptr);
    g_object_set(sink, "location", out.c_str(), nullptr);
    gst_object_unref(src);
    gst_object_unref(sink);
    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    if (ok) {
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        ok = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (message != nullptr) {
            gst_message_unref(message);
        }
        gst_object_unref(bus);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

bool alsa_default_device_opens() {
    gst_init(nullptr, nullptr);
    GstElement* sink = gst_element_factory_make("alsasink", nullptr);
    if (sink == nullptr) {
        return false;
    }
    gst_object_ref_sink(sink);
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

void set_gstreamer_debug_output(bool on) {
    gst_debug_set_active(on ? TRUE : FALSE);
    gst_debug_set_default_threshold(on ? GST_LEVEL_WARNING : GST_LEVEL_NONE);
}

void log_glib_warnings() {
    g_log("GStreamer", G_LOG_LEVEL_WARNING, "a warning as a plugin would log it");
    g_log("GLib-GObject", G_LOG_LEVEL_CRITICAL, "a critical as a failed check would log it");
}
