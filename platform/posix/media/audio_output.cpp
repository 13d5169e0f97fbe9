// Sound goes to whatever the desktop uses; without any sound device the lyrics must still
// advance, so a null sink that waits on the clock stands in. Which of the two is decided at the
// first song: asking every kind of sound server at each song start costs tens of milliseconds
// and loads their libraries for nothing.
#include "audio_output.h"

#include <cstring>
#include <string>

#include "platform/log_line.h"

namespace {

// Opening tells at once whether the device answers, rather than as a failed preroll later.
GstElement* opened(GstElement* sink) {
    if (sink == nullptr) return nullptr;
    gst_object_ref_sink(sink);
    if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) return sink;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return nullptr;
}

// The factory of the sink that the automatic sink picks, or empty when no device answers:
// it then holds its own null sink, which does not keep time.
std::string find_device_sink() {
    // OpenAL's sink opens the same ALSA and Pulse devices that the automatic sink tries on its
    // own, and where none answers it prints its error straight onto the terminal, into the
    // lyrics. Left out of the choice.
    if (GstPluginFeature* openal = gst_registry_lookup_feature(gst_registry_get(), "openalsink")) {
        gst_plugin_feature_set_rank(openal, GST_RANK_NONE);
        gst_object_unref(openal);
    }
    GstElement* probe = opened(gst_element_factory_make("autoaudiosink", nullptr));
    if (probe == nullptr) return {};
    std::string found;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(probe));
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        const char* name = factory != nullptr ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
        if (name != nullptr && std::strcmp(name, "fakesink") != 0) found = name;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(children);
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    return found;
}

GstElement* silent_sink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink == nullptr) return nullptr;
    g_object_set(sink, "sync", TRUE, nullptr);
    return opened(sink);
}

}  // namespace

GstElement* make_audio_output() {
    static const std::string device_sink = [] {
        std::string found = find_device_sink();
        log_made([&] { return found.empty() ? "audio output: no sound device answers; a silent sink keeps time" : "audio output: " + found; });
        return found;
    }();
    if (!device_sink.empty()) {
        // A device that stopped answering since costs this one song its sound, not its time.
        if (GstElement* sink = opened(gst_element_factory_make(device_sink.c_str(), nullptr))) return sink;
    }
    return silent_sink();
}
