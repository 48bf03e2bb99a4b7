#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace harrowmere::serve {

// One request as the service reads it.
struct HttpRequest {
    std::string method;
    // Percent-decoded, without the query.
    std::string path;
    std::string query;
    // Field names in lower case; a repeated field keeps its first value.
    std::map<std::string, std::string, std::less<>> headers;
    std::uint64_t contentLength = 0;
    // HTTP/1.1 keeps the connection unless the client says "close"; HTTP/1.0 never does.
    bool keepAlive = true;
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue = false;
    std::string body;

    // The field's value, or nothing.
    std::optional<std::string_view> header(std::string_view lowerCaseName) const;
};

// A head that cannot be served: the status to answer before closing.
struct BadRequest {
    int status = 400;
};

// The request line and fields of `head`: everything before the blank line, which is not part
// of it. A body is not read here; one sent in chunks is refused, as no client of the service
// sends one.
std::variant<HttpRequest, BadRequest> parseRequestHead(std::string_view head);

} // namespace harrowmere::serve
