// How every request of the fetch goes out: one client over the HTTP seam, shared by the asking
// threads, that waits as the service asks when it is busy.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "http_client.h"

/// How the client waits on a busy service (429 or 503).
struct Politeness {
    int most_tries = 4;              // per request, the first one included
    int longest_wait_ms = 60000;     // a Retry-After above it is taken as this
    int first_backoff_ms = 2000;     // without Retry-After: this, then twice as long each time
};

/// The seconds of a Retry-After header as a wait of at most `longest_ms`; none for an HTTP date
/// or anything else, for which the caller backs off on its own.
std::optional<int> retry_after_ms(const std::string& header, int longest_ms);

/// Sends GETs with one user agent and limits. Thread-safe: a busy answer to one thread makes
/// every thread wait before its next request, as the service asked.
class PoliteClient {
public:
    PoliteClient(std::string user_agent, HttpLimits limits, Politeness politeness);

    /// The answer to a GET of `url`, after waiting out busy answers (at most most_tries tries);
    /// the last busy answer when the tries run out. Waits end early when limits.stop is set.
    HttpAnswer get(const std::string& url);

private:
    using Clock = std::chrono::steady_clock;
    /// Waits until the shared pause is over; false when stopped meanwhile.
    bool wait_for_pause() const;

    std::string user_agent_;
    HttpLimits limits_;
    Politeness politeness_;
    mutable std::mutex pause_mutex_;
    Clock::time_point paused_until_{};
};
