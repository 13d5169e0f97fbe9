// What the tests of the GStreamer media layer share: generated audio files in a temporary
// directory, the MCI calls in a handier shape, and readings of the process's own resources.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/seam.h"

/// The bytes of a 16-bit mono PCM WAV file holding `ms` milliseconds of a quiet tone.
std::string wav_bytes(int ms, int sample_rate = 8000);

/// Writes `bytes` to `path`; fails the test when it cannot.
void write_bytes(const std::string& path, const std::string& bytes);

/// Sends `command` with no reply buffer.
MCIERROR send(const std::string& command);

/// Sends a status `command`; the number replied, or nothing when the call failed.
std::optional<long long> status(const std::string& command);

/// Milliseconds on a monotonic clock.
long long now_ms();

/// Polls `done` every 10 ms until it holds or `timeout_ms` pass; whether it held.
template <class Done>
bool wait_until(Done done, long long timeout_ms) {
    const long long end = now_ms() + timeout_ms;
    while (!done()) {
        if (now_ms() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// The number of threads in this process (entries of /proc/self/task).
int thread_count();

/// This process's resident set size in KiB (VmRSS of /proc/self/status).
long rss_kib();

/// Collects everything written to file descriptor 2 while it lives.
class StderrCapture {
public:
    /// Starts diverting standard error into a temporary file.
    StderrCapture();
    /// Puts standard error back.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    /// Puts standard error back and returns what was written meanwhile.
    std::string finish();

private:
    int saved_ = -1;
    int file_ = -1;
};

/// A fresh temporary directory for one test's media files; aliases opened through `open` are closed after.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The full path of `name` inside the test's directory.
    std::string path(const std::string& name) const;

    /// Sends `open "PATH" type mpegvideo alias ALIAS` for `name` in the test's directory.
    MCIERROR open(const std::string& name, const std::string& alias);

    /// The reply to `status ALIAS ITEM`, or nothing when the call failed.
    std::optional<long long> status_of(const std::string& alias, const std::string& item);

    /// Polls until the position of `alias` passes `ms`; whether it did within `timeout_ms`.
    bool wait_for_position(const std::string& alias, long long ms, long long timeout_ms);

private:
    std::string dir_;
    std::vector<std::string> aliases_;
};
