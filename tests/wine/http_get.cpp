// Runs http_get (the WinHTTP client alone) against http_get_server.py: each case's outcome as
// expected, a line "ok NAME" or "FAIL NAME: ..." each, and the count of failures as exit code.
// Usage: http_get.exe PORT REFUSED_PORT
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns a failure kind into the word shown on a FAIL line; the fallback "?" covers any value
// outside the listed cases.
const char* name_of(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::none: return "none";
        case HttpFailure::no_host: return "no_host";
        case HttpFailure::refused: return "refused";
        case HttpFailure::timed_out: return "timed_out";
        case HttpFailure::tls: return "tls";
        case HttpFailure::too_large: return "too_large";
        case HttpFailure::broken: return "broken";
        case HttpFailure::stopped: return "stopped";
        case HttpFailure::bad_url: return "bad_url";
    }
    return "?";
}

// One expected outcome; the trailing fields have defaults, so each brace list in main stops at the
// last field it changes, for example "a body one byte above the bound" sets only total_ms and
// most_bytes beyond the first six.
struct Case {
    const char* name;
    std::string url;
    HttpFailure failure;
    // Checked only when the expected and actual failure is none; failing cases list 0 as a
    // placeholder.
    int status;
    std::string body;         // compared when the failure is none
    std::string retry_after;  // compared always
    int total_ms = 5000;
    std::size_t most_bytes = 65536;
    // A negative value means no stopper thread is started.
    int stop_after_ms = -1;   // sets the stop flag from another thread then
    // Upper bound on the wall time measured around http_get, so a case that reaches the right
    // failure too slowly still fails.
    long most_elapsed_ms = 4000;
};

const std::string agent = "lyricdeck-list/0.1 (a check under Wine)";
// Already percent-encoded, so the echo route should hand back exactly these bytes; the case adds
// "#fragment" to the URL but expects the body without it.
const std::string echoed = "/echo/caf%C3%A9?track_name=%E6%AD%8C%20x+y&artist_name=A%2FB%26C";

// Returns 0 on a match and 1 otherwise, so main can add results up as a failure count.
int run(const Case& c) {
    std::atomic<bool> stop{false};
    HttpLimits limits;
    limits.connect_timeout_ms = 3000;
    limits.total_timeout_ms = c.total_ms;
    limits.most_body_bytes = c.most_bytes;
    limits.stop = &stop;
    std::thread stopper;
    if (c.stop_after_ms >= 0) {
        // Captures stop and c by reference; both stay alive because the thread is joined before
        // run returns.
        stopper = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.stop_after_ms));
            stop = true;
        });
    }
    const auto start = Clock::now();
    const HttpAnswer answer = http_get(c.url, agent, limits);
    // Taken before the join, so the stopper's sleep is not counted once http_get has already
    // returned.
    const long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    // Joining is required: destroying a joinable std::thread calls std::terminate.
    if (stopper.joinable()) stopper.join();

    std::string wrong;
    // The error text goes into the message so a wrong failure kind shows why it happened.
    if (answer.failure != c.failure) wrong += std::string(" failure ") + name_of(answer.failure) + " (" + answer.error + ")";
    if (answer.failure == HttpFailure::none) {
        if (answer.status != c.status) wrong += " status " + std::to_string(answer.status);
        if (answer.body != c.body) wrong += " body \"" + answer.body.substr(0, 80) + "\"";
    } else if (answer.error.empty()) {
        wrong += " no error text";
    }
    if (answer.retry_after != c.retry_after) wrong += " retry-after \"" + answer.retry_after + "\"";
    if (elapsed > c.most_elapsed_ms) wrong += " took " + std::to_string(elapsed) + " ms";
    if (wrong.empty()) {
        std::printf("ok %s (%ld ms)\n", c.name, elapsed);
        return 0;
    }
    std::printf("FAIL %s:%s\n", c.name, wrong.c_str());
    return 1;
}

// Several requests at once, each from its own thread, each with its own answer.
int run_together(const std::string& base) {
    // Sized before the threads start, so each thread writes only its own slot and no lock is
    // needed; reading waits until all are joined.
    std::vector<HttpAnswer> answers(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // i is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&, i] {
            answers[i] = http_get(base + "/echo/thread" + std::to_string(i), agent, HttpLimits{});
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i].status != 200 || answers[i].body != "/echo/thread" + std::to_string(i)) {
            std::printf("FAIL four threads at once: thread %zu got %d \"%s\" (%s)\n", i, answers[i].status,
                        answers[i].body.c_str(), answers[i].error.c_str());
            return 1;
        }
    }
    std::printf("ok four threads at once\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: http_get.exe PORT REFUSED_PORT\n");
        return 100;
    }
    const std::string base = std::string("http://127.0.0.1:") + argv[1];
    const std::string ok_body = "lyrics for everyone\n";
    using F = HttpFailure;
    // Timing cases: the trickle has a 1000 ms total limit and must end as timed_out within 2500
    // ms; the stop case has a 20000 ms limit, so only the flag set at 300 ms can end it within
    // 1500 ms.
    std::vector<Case> cases = {
        {"200 with its body", base + "/ok", F::none, 200, ok_body, ""},
        {"a body exactly at the bound", base + "/ok", F::none, 200, ok_body, "", 5000, ok_body.size()},
        {"a body one byte above the bound", base + "/ok", F::too_large, 0, "", "", 5000, ok_body.size() - 1},
        {"404 with its body", base + "/missing", F::none, 404, "no such song\n", ""},
        {"503 with Retry-After", base + "/busy", F::none, 503, "come back later\n", "7"},
        {"a length above the bound", base + "/big", F::too_large, 0, "", ""},
        {"a chunked body above the bound", base + "/big-chunked", F::too_large, 0, "", ""},
        {"a trickle past the whole-answer limit", base + "/slow", F::timed_out, 0, "", "", 1000, 65536, -1, 2500},
        {"the stop flag ends a waiting request", base + "/slow", F::stopped, 0, "", "", 20000, 65536, 300, 1500},
        {"a refused port", std::string("http://127.0.0.1:") + argv[2] + "/ok", F::refused, 0, "", ""},
        {"a connection reset instead of an answer", base + "/reset", F::broken, 0, "", ""},
        {"an answer that is not HTTP", base + "/not-http", F::broken, 0, "", ""},
        {"a percent-encoded path and query reach the server unchanged", base + echoed + "#fragment", F::none, 200, echoed, ""},
        {"a gzip body arrives as sent before packing", base + "/gzip", F::none, 200, "lyrics, packed\n", ""},
        {"the User-Agent as given", base + "/agent", F::none, 200, agent, ""},
        {"a scheme other than http", "ftp://127.0.0.1/ok", F::bad_url, 0, "", ""},
        {"a URL with a bare space", base + "/echo/a b", F::bad_url, 0, "", ""},
        {"a URL with bare UTF-8", base + "/echo/caf\xc3\xa9", F::bad_url, 0, "", ""},
    };
    int failures = 0;
    // 18 cases plus the threaded check give at most 19 failures, which stays apart from the usage
    // code 100.
    for (const Case& c : cases) failures += run(c);
    failures += run_together(base);
    std::fflush(stdout);
    return failures;
}
