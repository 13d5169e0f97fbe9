// The HTTP seam for a build without a client of its own: every request fails, saying so.
#include "http_client.h"

HttpAnswer http_get(const std::string&, const std::string&, const HttpLimits&) {
    HttpAnswer answer;
    answer.failure = HttpFailure::bad_url;
    answer.error = "this build of lyricdeck-list has no HTTP client";
    return answer;
}
