/*
 * Validates a request's address with curl's URL parser and adds the query parameters to it. The
 * parsed form serves for the checks alone, and the answer is built from the request's own text.
 */
#include "platform/net/internal/RequestUrl.h"

#include "platform/net/FormEncoding.h"
#include "platform/net/internal/CurlGlobal.h"

#include <algorithm>
#include <curl/curl.h>
#include <memory>

namespace platform::net {

namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(handle, which, &raw, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<char, CurlTextDeleter> text(raw);
    return std::string(text.get());
}

} // namespace

std::optional<std::string> composeRequestUrl(const HttpRequest& request) {
    ensureCurlInitialized();
    const std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto scheme = part(handle.get(), CURLUPART_SCHEME);
    if (!scheme || (*scheme != "http" && *scheme != "https")) {
        return std::nullopt;
    }
    if (request.query.empty()) {
        return request.url;
    }
    // Joined as text: curl's own query setters rewrite the escapes of what they are given.
    std::string url = request.url;
    const std::size_t fragment = std::min(url.find('#'), url.size());
    const std::size_t question = url.find('?');
    std::string addition = formEncode(request.query);
    if (question >= fragment) {
        addition.insert(0, "?");
    } else if (question + 1 < fragment) {
        addition.insert(0, "&");
    }
    url.insert(fragment, addition);
    return url;
}

} // namespace platform::net
