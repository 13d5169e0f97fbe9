// The one HTTP call the fetch needs: a GET of a URL with limits, answered with a status, the
// headers it reads and a bounded body. One file per system (libcurl on Linux, WinHTTP on
// Windows); politeness (requests in flight, Retry-After, backoff) lives above it, once.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

/// How long and how much one request may take, and a flag that stops it at once when set.
struct HttpLimits {
    int connect_timeout_ms = 10000;
    int total_timeout_ms = 30000;
    std::size_t most_body_bytes = 4u << 20;
    const std::atomic<bool>* stop = nullptr;
};

/// Why a request brought no answer; `none` when a status came back.
enum class HttpFailure {
    none,
    no_host,     // the name does not resolve
    refused,     // the connection was refused or the network is unreachable
    timed_out,   // connect or the whole answer took too long
    tls,         // the certificate or the TLS handshake failed
    too_large,   // the body is above most_body_bytes
    broken,      // the connection broke, or the answer is not HTTP
    stopped,     // HttpLimits::stop was set
    bad_url,     // the URL or its scheme is not one this client speaks
};

/// One answer. `retry_after` is the Retry-After header as sent (empty when absent).
struct HttpAnswer {
    HttpFailure failure = HttpFailure::none;
    int status = 0;
    std::string retry_after;
    std::string body;
    std::string error;  // the library's own words on a failure, for the user
};

/// GETs `url` (http:// or https://, TLS verified with the system's trust store) sending
/// `user_agent`. Blocks; callable from several threads at once.
HttpAnswer http_get(const std::string& url, const std::string& user_agent, const HttpLimits& limits);
