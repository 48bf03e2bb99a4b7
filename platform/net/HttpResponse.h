#pragma once

#include "platform/net/HttpHeaders.h"

#include <string>

namespace platform::net {

// What the server answered, without the body: the address after redirects, the status and
// the header fields of the last answer.
struct HttpResponse {
    std::string url;
    int statusCode = 0;
    HttpHeaders headers;

    bool hasSuccessStatus() const { return statusCode >= 200 && statusCode <= 299; }
};

} // namespace platform::net
