// The HTTP seam on Linux: libcurl, one easy handle per asking thread so that its connection is
// kept for the next request.
#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "http_client.h"

namespace {

// What one transfer collects, through libcurl's callbacks.
struct Transfer {
    // The caller's limits and the answer being built; both outlive the transfer, which ends within
    // http_get.
    const HttpLimits* limits;
    HttpAnswer* answer;
    // Set only by on_body, so a write error can be told apart as the body limit.
    bool too_large = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A chunk that would take the body past most_body_bytes is refused whole. With the
    // 4194304-byte default and 4194000 bytes already held, a 400-byte chunk stops the transfer.
    if (t.answer->body.size() + n > t.limits->most_body_bytes) {
        t.too_large = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    t.answer->body.append(data, n);
    return n;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Matched without regard to case. libcurl hands each header line over whole, line end
    // included.
    constexpr char name[] = "retry-after:";
    constexpr std::size_t name_size = sizeof name - 1;
    if (n > name_size && strncasecmp(data, name, name_size) == 0) {
        std::string value(data + name_size, n - name_size);
        const std::size_t first = value.find_first_not_of(" \t");
        const std::size_t last = value.find_last_not_of(" \t\r\n");
        // Spaces and the line end are trimmed: "Retry-After:  120\r\n" gives "120", and a blank
        // value gives an empty string. A later Retry-After line replaces an earlier one.
        t.answer->retry_after = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return n;
}

// Called often while a transfer waits or moves: a set stop ends it at once.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer& t = *static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, reported as stopped.
    // This callback runs only because CURLOPT_NOPROGRESS is set to 0 below.
    return t.limits->stop != nullptr && t.limits->stop->load() ? 1 : 0;
}

HttpFailure failure_of(CURLcode code, bool too_large) {
    switch (code) {
    case CURLE_OK: return HttpFailure::none;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::no_host;
    case CURLE_COULDNT_CONNECT: return HttpFailure::refused;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::timed_out;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return HttpFailure::tls;
    // CURLOPT_MAXFILESIZE_LARGE catches a body whose size is announced beforehand; on_body catches
    // the rest.
    case CURLE_FILESIZE_EXCEEDED: return HttpFailure::too_large;
    // A write error that on_body did not cause is not the size limit.
    case CURLE_WRITE_ERROR: return too_large ? HttpFailure::too_large : HttpFailure::broken;
    case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::stopped;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpFailure::bad_url;
    // Every code not listed here counts as broken.
    default: return HttpFailure::broken;
    }
}

// One handle per thread, made on its first request and cleaned up when the thread ends.
struct Handle {
    CURL* curl = nullptr;
    // Runs when the owning thread ends, since the Handle is thread_local.
    ~Handle() {
        if (curl != nullptr) curl_easy_cleanup(curl);
    }
};

CURL* thread_handle() {
    // curl_global_init is not thread-safe: once, before any handle.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    thread_local Handle handle;
    // A failed init leaves the handle null, which http_get reports as broken; the next call tries
    // again.
    if (handle.curl == nullptr) handle.curl = curl_easy_init();
    return handle.curl;
}

}  // namespace

HttpAnswer http_get(const std::string& url, const std::string& user_agent, const HttpLimits& limits) {
    HttpAnswer answer;
    CURL* curl = thread_handle();
    if (curl == nullptr) {
        answer.failure = HttpFailure::broken;
        answer.error = "libcurl could not start";
        return answer;
    }
    Transfer transfer{&limits, &answer};
    char error[CURL_ERROR_SIZE] = {};
    // The reset also clears every option, so each one is set again below for this request.
    curl_easy_reset(curl);  // keeps the open connection and the TLS session
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only http and https are allowed; any other scheme fails as CURLE_UNSUPPORTED_PROTOCOL, which
    // maps to bad_url.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout_ms));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout_ms));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.most_body_bytes));
    // An empty string offers every encoding libcurl can decode. The body reaches on_body decoded,
    // so the limit there counts decoded bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Threads: no signals for timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl writes its message here; the buffer is read right after the transfer, while it still
    // exists.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    answer.failure = failure_of(code, transfer.too_large);
    if (answer.failure != HttpFailure::none) {
        // Uses libcurl's own message when it wrote one, otherwise the generic words for the code;
        // the size limit gets its own words.
        answer.error = error[0] != '\0' ? error : curl_easy_strerror(code);
        if (answer.failure == HttpFailure::too_large) answer.error = "the answer is larger than expected";
        // A failed answer carries no partial body and no Retry-After.
        answer.body.clear();
        answer.retry_after.clear();
        return answer;
    }
    long status = 0;
    // Any status counts as an answer, 404 and 503 included; the status is read only when the
    // transfer succeeded.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    return answer;
}
