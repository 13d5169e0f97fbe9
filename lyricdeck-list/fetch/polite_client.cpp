#include "polite_client.h"

#include <algorithm>
#include <thread>

namespace {

bool stopped(const HttpLimits& limits) { return limits.stop != nullptr && limits.stop->load(); }

}  // namespace

std::optional<int> retry_after_ms(const std::string& header, int longest_ms) {
    const std::size_t first = header.find_first_not_of(" \t");
    const std::size_t last = header.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    long long seconds = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char c = header[i];
        if (c < '0' || c > '9') return std::nullopt;
        if (seconds < longest_ms) seconds = seconds * 10 + (c - '0');
    }
    return seconds * 1000 > longest_ms ? longest_ms : static_cast<int>(seconds * 1000);
}

PoliteClient::PoliteClient(std::string user_agent, HttpLimits limits, Politeness politeness)
    : user_agent_(std::move(user_agent)), limits_(limits), politeness_(politeness) {}

bool PoliteClient::wait_for_pause() const {
    for (;;) {
        if (stopped(limits_)) return false;
        Clock::time_point until;
        {
            const std::lock_guard<std::mutex> lock(pause_mutex_);
            until = paused_until_;
        }
        const Clock::time_point now = Clock::now();
        if (now >= until) return true;
        // In short steps, so that a stop ends the wait at once.
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(50)));
    }
}

HttpAnswer PoliteClient::get(const std::string& url) {
    HttpAnswer answer;
    int backoff_ms = politeness_.first_backoff_ms;
    for (int tries = 0; tries < politeness_.most_tries; ++tries) {
        if (!wait_for_pause()) {
            answer = HttpAnswer{};
            answer.failure = HttpFailure::stopped;
            return answer;
        }
        answer = http_get(url, user_agent_, limits_);
        const bool busy = answer.failure == HttpFailure::none && (answer.status == 429 || answer.status == 503);
        if (!busy) return answer;
        const int wait_ms = retry_after_ms(answer.retry_after, politeness_.longest_wait_ms).value_or(backoff_ms);
        backoff_ms = std::min(backoff_ms * 2, politeness_.longest_wait_ms);
        const std::lock_guard<std::mutex> lock(pause_mutex_);
        paused_until_ = std::max(paused_until_, Clock::now() + std::chrono::milliseconds(wait_ms));
    }
    return answer;
}
