// The playbin behind one alias. Nothing here runs a GLib main loop: the bus is read when a
// status is asked for, which is often enough for the player to notice the end.
#include "pipeline.h"

#include <gst/base/gstbaseparse.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "audio_output.h"
#include "platform/log_line.h"

namespace {

// playbin's GstPlayFlags live in a private header: audio only, so a cover picture in an MP3
// never opens a window. No software volume either: nothing sets a volume, and with it
// GStreamer 1.22's playbin keeps about 4 KiB per song prerolled, after the playbin is gone.
constexpr guint play_flag_audio = 1u << 1;

// Preroll of a local file takes milliseconds; this bound only stops a stuck decoder from
// hanging the player.
constexpr GstClockTime preroll_timeout = 5 * GST_SECOND;

const char* name_of(OpenResult result) {
    switch (result) {
        case OpenResult::opened: return "opened";
        case OpenResult::missing_file: return "no such file";
        case OpenResult::undecodable: return "cannot be decoded";
        case OpenResult::timed_out: return "timed out";
        case OpenResult::no_elements: return "GStreamer lacks playbin or a sink";
    }
    return "?";
}

// GStreamer's own words for an error message: its text, and the details that name what is
// missing ("Missing decoder: MPEG-4 AAC (audio/mpeg, ...)").
std::string text_of_error(GstMessage* message) {
    GError* error = nullptr;
    gchar* details = nullptr;
    gst_message_parse_error(message, &error, &details);
    std::string text = error != nullptr ? error->message : "";
    if (details != nullptr) text += std::string(" (") + details + ")";
    g_clear_error(&error);
    g_free(details);
    return text;
}

// Each song's open goes into the log with its result, and GStreamer's words when it failed.
OpenResult logged(const std::string& path, OpenResult result, const std::string& why = {}) noexcept {
    log_made([&] { return "open \"" + path + "\": " + name_of(result) + (why.empty() ? "" : ": " + why); });
    return result;
}

}  // namespace

struct Pipeline::State {
    GstElement* playbin;
    GstBus* bus;
    std::mutex m;
    bool ended = false;
    bool failed = false;
    long long length_ms = -1;  // set before the pipeline is shared, never changed after
    long long last_position_ms = 0;
    bool told_to_play = false;
    // Why the preroll failed, in GStreamer's words, when it said.
    std::string error_text;

    State(GstElement* p, GstBus* b) : playbin(p), bus(b) {}

    ~State() {
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_bus_set_flushing(bus, TRUE);
        gst_object_unref(bus);
        gst_object_unref(playbin);
    }

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Goes to PAUSED and waits, bounded, until the first buffer has reached the sink.
    OpenResult preroll() {
        const GstStateChangeReturn change = gst_element_set_state(playbin, GST_STATE_PAUSED);
        if (change == GST_STATE_CHANGE_FAILURE) {
            if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
                error_text = text_of_error(message);
                gst_message_unref(message);
            }
            return OpenResult::undecodable;
        }
        if (change == GST_STATE_CHANGE_ASYNC) {
            GstMessage* message = gst_bus_timed_pop_filtered(
                bus, preroll_timeout, static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
            if (message == nullptr) {
                return OpenResult::timed_out;
            }
            const bool error = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            if (error) error_text = text_of_error(message);
            gst_message_unref(message);
            if (error) {
                return OpenResult::undecodable;
            }
        }
        // A file that decodes to pictures only, or to nothing, has nothing to play.
        gint audio_streams = 0;
        g_object_get(playbin, "n-audio", &audio_streams, nullptr);
        if (audio_streams < 1) {
            error_text = "no audio stream";
            return OpenResult::undecodable;
        }
        length_ms = measure_length();
        return length_ms < 0 ? OpenResult::undecodable : OpenResult::opened;
    }

    // Notes an end of stream or an error posted since the last call (m held).
    void read_bus() {
        // Popping also drops every other message posted so far, so the bus never piles up.
        while (GstMessage* message =
                   gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                ended = true;
            } else {
                failed = true;
            }
            gst_message_unref(message);
        }
    }

    // The length, fixed once at open: the player reads it once and waits for the position to
    // reach it, so a later, smaller estimate would leave it waiting for ever.
    long long measure_length() {
        gint64 duration = 0;
        if (gst_element_query_duration(playbin, GST_FORMAT_TIME, &duration) && duration >= 0) {
            return static_cast<long long>(duration / GST_MSECOND);
        }
        return estimate_length();
    }

    // An MP3 without a Xing or VBRI header states no duration until dozens of frames have
    // played; its parser can already turn the file size into time from the frames it has seen.
    long long estimate_length() {
        gint64 bytes = 0;
        if (!gst_element_query_duration(playbin, GST_FORMAT_BYTES, &bytes) || bytes <= 0) {
            return -1;
        }
        long long estimate = -1;
        GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(playbin));
        GValue item = G_VALUE_INIT;
        while (estimate < 0 && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
            GstElement* element = GST_ELEMENT(g_value_get_object(&item));
            gint64 time = 0;
            if (GST_IS_BASE_PARSE(element) &&
                gst_element_query_convert(element, GST_FORMAT_BYTES, bytes, GST_FORMAT_TIME, &time) && time >= 0) {
                estimate = static_cast<long long>(time / GST_MSECOND);
            }
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(elements);
        return estimate;
    }

    // m held.
    bool set_state(GstState target) { return gst_element_set_state(playbin, target) != GST_STATE_CHANGE_FAILURE; }
};

namespace {
// Set before the pipelines are gone through, and read by each under its own lock: a play()
// that races a hold either comes first and is paused by it, or sees it.
std::atomic<bool> all_held{false};
}  // namespace

Pipeline::Pipeline(std::unique_ptr<State> state) : state_(std::move(state)) {}

Pipeline::~Pipeline() = default;

OpenResult Pipeline::open(const std::string& path, std::unique_ptr<Pipeline>& out) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return logged(path, OpenResult::missing_file);
    }
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    if (uri == nullptr) {
        return logged(path, OpenResult::missing_file);
    }
    // The sink first: its first making may throw for memory, and then nothing is made yet.
    GstElement* sink = make_audio_output();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (playbin == nullptr || sink == nullptr) {
        g_free(uri);
        if (playbin != nullptr) {
            gst_object_unref(gst_object_ref_sink(playbin));
        }
        if (sink != nullptr) {
            gst_element_set_state(sink, GST_STATE_NULL);
            gst_object_unref(sink);
        }
        return logged(path, OpenResult::no_elements);
    }
    gst_object_ref_sink(playbin);
    g_object_set(playbin, "uri", uri, "flags", play_flag_audio, "audio-sink", sink, nullptr);
    g_free(uri);
    gst_object_unref(sink);

    // An audio sink's own clock runs as fast as its device takes samples; a device that
    // discards them unpaced would race through the song. The system clock keeps real time.
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(playbin), clock);
    gst_object_unref(clock);

    GstBus* bus = gst_element_get_bus(playbin);
    std::unique_ptr<State> state(new (std::nothrow) State(playbin, bus));
    if (state == nullptr) {
        gst_object_unref(bus);
        gst_object_unref(playbin);
        return logged(path, OpenResult::no_elements);
    }
    const OpenResult prerolled = state->preroll();
    if (prerolled != OpenResult::opened) {
        return logged(path, prerolled, state->error_text);
    }
    const long long length_ms = state->length_ms;
    out.reset(new Pipeline(std::move(state)));
    return logged(path, OpenResult::opened, std::to_string(length_ms) + " ms");
}

bool Pipeline::play() {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->told_to_play = true;
    return state_->set_state(all_held.load() ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

bool Pipeline::pause() {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->told_to_play = false;
    return state_->set_state(GST_STATE_PAUSED);
}

bool Pipeline::seek(long long ms) {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.m);
    const long long to = std::clamp(ms, 0LL, s.length_ms);
    // Accurate, so the lyrics that follow the position see it where it was asked to be.
    if (!gst_element_seek_simple(s.playbin, GST_FORMAT_TIME,
                                 static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                 static_cast<gint64>(to) * GST_MSECOND)) {
        return false;
    }
    // An end seen before the jump is no longer true; the flush made the sink preroll anew.
    s.read_bus();
    s.ended = false;
    s.last_position_ms = to;
    gst_element_get_state(s.playbin, nullptr, nullptr, preroll_timeout);
    return true;
}

void Pipeline::hold_all(bool held) { all_held.store(held); }

void Pipeline::follow_hold() {
    std::lock_guard<std::mutex> lock(state_->m);
    if (state_->told_to_play) state_->set_state(all_held.load() ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

long long Pipeline::length() { return state_->length_ms; }

std::optional<long long> Pipeline::position() {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.m);
    s.read_bus();
    if (s.failed) {
        return std::nullopt;
    }
    if (s.ended) {
        // The sink stops a little short of the nominal length, and the player waits for the
        // length itself before it moves on, as it does on Windows.
        return s.length_ms;
    }
    gint64 position = 0;
    // Between state changes the query can fail for a moment; the last answer stands.
    if (gst_element_query_position(s.playbin, GST_FORMAT_TIME, &position) && position >= 0) {
        s.last_position_ms = static_cast<long long>(position / GST_MSECOND);
    }
    return std::min(s.last_position_ms, s.length_ms);
}
