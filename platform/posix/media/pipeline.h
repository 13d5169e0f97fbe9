// One GStreamer playbin playing one file: what an open alias stands for. GStreamer's headers
// stay out of here: GLib's TRUE and FALSE macros clash with the seam's constants.
#pragma once

#include <memory>
#include <optional>
#include <string>

/// How an attempt to open a file ended.
enum class OpenResult { opened, missing_file, undecodable, timed_out, no_elements };

/// A prerolled playbin for one file; every call may come from any thread.
class Pipeline {
public:
    /// Builds and prerolls a pipeline for `path` into `out`; on failure nothing is left behind.
    static OpenResult open(const std::string& path, std::unique_ptr<Pipeline>& out);

    /// Stops the pipeline and frees it, its threads and its bus.
    ~Pipeline();

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    /// Starts or resumes playback without waiting for it to begin; false if refused.
    bool play();

    /// Pauses playback without waiting; false if refused.
    bool pause();

    /// Moves the position to `ms` (within the stream) and waits, bounded, until it stands
    /// there; playback goes on if it was playing. False if refused.
    bool seek(long long ms);

    /// Holds every pipeline that plays, or will be told to play, paused until released; the
    /// position stands still meanwhile. For the stop of the whole process (Ctrl+Z).
    static void hold_all(bool held);

    /// Brings this pipeline in line with hold_all: paused while held, playing again after
    /// when it was told to play.
    void follow_hold();

    /// The stream's length in milliseconds, as measured at open.
    long long length();

    /// The position in ms, capped at the length and equal to it after the end; none after an error.
    std::optional<long long> position();

private:
    /// The GStreamer objects and what the bus has told so far; defined with the code.
    struct State;

    /// Takes over the state of a built pipeline.
    explicit Pipeline(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};
