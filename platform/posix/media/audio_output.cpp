// Sound goes to whatever the desktop uses; without any sound device the lyrics must still
// advance, so a null sink that waits on the clock stands in.
#include "audio_output.h"

GstElement* make_audio_output() {
    if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) {
        gst_object_ref_sink(sink);
        // Opening the device here tells at once whether there is one, rather than as a
        // failed preroll later.
        if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            return sink;
        }
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
    }
    GstElement* null_sink = gst_element_factory_make("fakesink", nullptr);
    if (null_sink == nullptr) {
        return nullptr;
    }
    gst_object_ref_sink(null_sink);
    g_object_set(null_sink, "sync", TRUE, nullptr);
    return null_sink;
}
