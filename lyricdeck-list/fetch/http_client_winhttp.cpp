// http_get over WinHTTP. The calls run asynchronously so that the caller's thread only waits:
// while one is under way it watches the stop flag and the whole-answer deadline, and closing
// the request handle ends the call at once.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>

#include "http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the status callback hands to the waiting thread. WinHTTP may still call back after
// http_get has given up (a closed request reports its end later, from its own thread), so the
// two share it and the last to let go frees it.
struct Exchange {
    HANDLE reported = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> holders{1};
    DWORD status = 0;  // the last completion, a WINHTTP_CALLBACK_STATUS_* value
    DWORD error = 0;   // REQUEST_ERROR's cause
    DWORD bytes = 0;   // DATA_AVAILABLE's or READ_COMPLETE's count
    char buffer[64 * 1024];

    ~Exchange() {
        if (reported != nullptr) CloseHandle(reported);
    }
};

void let_go(Exchange* exchange) {
    if (exchange->holders.fetch_sub(1) == 1) delete exchange;
}

void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* exchange = reinterpret_cast<Exchange*>(context);
    if (exchange == nullptr) return;
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
            let_go(exchange);  // the last call back for this handle
            return;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            exchange->bytes = *static_cast<const DWORD*>(info);
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            exchange->bytes = length;
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            exchange->error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
            break;
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            break;
        default:
            return;
    }
    exchange->status = status;
    SetEvent(exchange->reported);
}

std::string utf8_of(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

// WinHTTP's own words for `error` where winhttp.dll has them, with the number either way.
std::string words_for(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        GetModuleHandleW(L"winhttp.dll"), error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text != nullptr ? text : L"", length);
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (iswspace(words.back()) || words.back() == L'.')) words.pop_back();
    const std::string number = "WinHTTP error " + std::to_string(error);
    return words.empty() ? number : utf8_of(words) + " (" + number + ")";
}

HttpFailure failure_of(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return HttpFailure::no_host;
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return HttpFailure::refused;
        case ERROR_WINHTTP_TIMEOUT:
            return HttpFailure::timed_out;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return HttpFailure::tls;
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return HttpFailure::bad_url;
        default:  // a connection that broke, an answer that is not HTTP, a failed redirect...
            return HttpFailure::broken;
    }
}

HttpAnswer failed(HttpFailure failure, std::string error) {
    HttpAnswer answer;
    answer.failure = failure;
    answer.error = std::move(error);
    return answer;
}

HttpAnswer failed(DWORD error) { return failed(failure_of(error), words_for(error)); }

// One session for the process: WinHTTP keeps connections to the server between requests of a
// session, and its handles serve several threads at once.
struct Session {
    HINTERNET handle = nullptr;
    DWORD error = 0;
};

Session open_session() {
    // No agent here: each request names its own.
    HINTERNET handle = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                   WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    // Before Windows 8.1 the system's proxy is the one set for WinHTTP (netsh winhttp).
    if (handle == nullptr)
        handle = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                             WINHTTP_FLAG_ASYNC);
    return {handle, handle == nullptr ? GetLastError() : 0};
}

const Session& session() {
    static const Session shared = open_session();
    return shared;
}

struct Target {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // with the query, without a fragment
    bool secure = false;
};

// The URL is percent-encoded already: anything but printable ASCII in it would reach the
// server in a form nobody chose, so such a URL is refused.
bool crack(const std::string& url, Target& target, std::string& why) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
        why = "the URL is empty or holds a character that is not percent-encoded";
        return false;
    }
    const std::wstring wide(url.begin(), url.end());
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
        why = words_for(GetLastError());
        return false;
    }
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
        why = "not an http:// or https:// URL";
        return false;
    }
    if (parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) {
        why = "the URL names no host";
        return false;
    }
    target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target.port = parts.nPort;
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    if (parts.lpszUrlPath != nullptr) target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo != nullptr) target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    target.path = target.path.substr(0, target.path.find(L'#'));
    if (target.path.empty()) target.path = L"/";
    return true;
}

// A header as sent, or empty when the answer has none.
std::wstring header(HINTERNET request, DWORD query) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size, WINHTTP_NO_HEADER_INDEX))
        return {};
    value.resize(size / sizeof(wchar_t));
    return value;
}

/// One request: its handles, the exchange it shares with the callback, and the limits.
class Request {
public:
    explicit Request(const HttpLimits& limits) : limits_(limits) {
        if (limits.total_timeout_ms > 0) deadline_ = Clock::now() + std::chrono::milliseconds(limits.total_timeout_ms);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    ~Request() {
        // The request first: a call still under way ends, and its handle's last report lets
        // go of the exchange.
        if (request_ != nullptr) WinHttpCloseHandle(request_);
        if (connection_ != nullptr) WinHttpCloseHandle(connection_);
        let_go(exchange_);
    }

    HttpAnswer get(const std::string& url, const std::string& user_agent) {
        Target target;
        std::string why;
        if (!crack(url, target, why)) return failed(HttpFailure::bad_url, why);
        if (session().handle == nullptr) return failed(session().error);
        if (exchange_->reported == nullptr) return failed(GetLastError());
        connection_ = WinHttpConnect(session().handle, target.host.c_str(), target.port, 0);
        if (connection_ == nullptr) return failed(GetLastError());
        // Escaping off: the path is sent exactly as percent-encoded by the caller.
        const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY | (target.secure ? WINHTTP_FLAG_SECURE : 0);
        request_ = WinHttpOpenRequest(connection_, L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
        if (request_ == nullptr) return failed(GetLastError());
        // The connect limit covers the name look-up too; sending and each receive may take the
        // whole time, which wait() enforces over the answer as a whole.
        const int whole = std::max(limits_.total_timeout_ms, 0);
        const int connect = std::max(limits_.connect_timeout_ms, 0);
        auto context = reinterpret_cast<DWORD_PTR>(exchange_);
        if (!WinHttpSetTimeouts(request_, connect, connect, whole, whole) ||
            !WinHttpSetOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context))
            return failed(GetLastError());
        // Compressed answers where the system can undo them (Windows 8.1 on): LRCLIB's JSON
        // shrinks well. The body bound applies to the bytes as undone.
        DWORD compressions = WINHTTP_DECOMPRESSION_FLAG_ALL;
        WinHttpSetOption(request_, WINHTTP_OPTION_DECOMPRESSION, &compressions, sizeof compressions);
        if (WinHttpSetStatusCallback(request_, on_status, WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0) ==
            WINHTTP_INVALID_STATUS_CALLBACK)
            return failed(GetLastError());
        exchange_->holders.fetch_add(1);  // the callback's, given back when the handle closes

        std::wstring agent(L"User-Agent: ");
        agent += std::wstring(user_agent.begin(), std::find_if(user_agent.begin(), user_agent.end(), [](char c) {
                                  return c == '\r' || c == '\n';
                              }));
        if (!WinHttpAddRequestHeaders(request_, agent.c_str(), static_cast<DWORD>(agent.size()),
                                      WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
            return failed(GetLastError());

        HttpAnswer answer;
        if (!WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, context))
            return failed(GetLastError());
        if (!wait(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, answer)) return answer;
        if (!WinHttpReceiveResponse(request_, nullptr)) return failed(GetLastError());
        if (!wait(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, answer)) return answer;

        DWORD status = 0;
        DWORD size = sizeof status;
        if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                                 &status, &size, WINHTTP_NO_HEADER_INDEX))
            return failed(GetLastError());
        answer.status = static_cast<int>(status);
        answer.retry_after = utf8_of(header(request_, WINHTTP_QUERY_RETRY_AFTER));
        // A length above the bound is refused before a byte of the body is read.
        const std::wstring length = header(request_, WINHTTP_QUERY_CONTENT_LENGTH);
        if (!length.empty() && wcstoull(length.c_str(), nullptr, 10) > limits_.most_body_bytes) return too_large();
        return read_body(answer);
    }

private:
    // Asks what has arrived before each read, and reads no more than that: Wine's WinHTTP
    // fills a read of more than has arrived in the calling thread, blind to the stop flag and
    // the deadline.
    HttpAnswer read_body(HttpAnswer& answer) {
        for (;;) {
            if (!WinHttpQueryDataAvailable(request_, nullptr)) return failed(GetLastError());
            if (!wait(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE, answer)) return answer;
            if (exchange_->bytes == 0) return answer;
            // One byte past the bound is enough to know the body is above it.
            const std::size_t room = limits_.most_body_bytes - answer.body.size() + 1;
            const DWORD ask = static_cast<DWORD>(std::min({room, sizeof exchange_->buffer, std::size_t{exchange_->bytes}}));
            if (!WinHttpReadData(request_, exchange_->buffer, ask, nullptr)) return failed(GetLastError());
            if (!wait(WINHTTP_CALLBACK_STATUS_READ_COMPLETE, answer)) return answer;
            if (exchange_->bytes == 0) return answer;
            if (exchange_->bytes > limits_.most_body_bytes - answer.body.size()) return too_large();
            answer.body.append(exchange_->buffer, exchange_->bytes);
        }
    }

    HttpAnswer too_large() const {
        return failed(HttpFailure::too_large, "the answer is above " + std::to_string(limits_.most_body_bytes) + " bytes");
    }

    // Waits for the call under way to report `expected`. On false `answer` says why: the stop
    // flag, the deadline, or WinHTTP's error.
    bool wait(DWORD expected, HttpAnswer& answer) {
        for (;;) {
            if (limits_.stop != nullptr && limits_.stop->load()) {
                answer = failed(HttpFailure::stopped, "stopped");
                return false;
            }
            DWORD slice = INFINITE;
            if (deadline_) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now()).count();
                if (left <= 0) {
                    answer = failed(HttpFailure::timed_out,
                                    "no whole answer within " + std::to_string(limits_.total_timeout_ms) + " ms");
                    return false;
                }
                slice = static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
            }
            // The stop flag is looked at this often while a call is under way.
            if (limits_.stop != nullptr) slice = std::min<DWORD>(slice, 50);
            if (WaitForSingleObject(exchange_->reported, slice) != WAIT_OBJECT_0) continue;
            if (exchange_->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
                answer = failed(exchange_->error);
                return false;
            }
            if (exchange_->status == expected) return true;
            answer = failed(HttpFailure::broken, "WinHTTP reported " + std::to_string(exchange_->status) + " out of turn");
            return false;
        }
    }

    const HttpLimits& limits_;
    std::optional<Clock::time_point> deadline_;
    Exchange* exchange_ = new Exchange;
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
};

}  // namespace

HttpAnswer http_get(const std::string& url, const std::string& user_agent, const HttpLimits& limits) {
    Request request(limits);
    return request.get(url, user_agent);
}
