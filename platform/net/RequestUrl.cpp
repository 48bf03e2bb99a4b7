#include "platform/net/RequestUrl.h"

#include "platform/core/Ascii.h"
#include "platform/net/FormEncoding.h"

#include <algorithm>

namespace platform::net {

std::optional<std::string> composeRequestUrl(const HttpRequest& request) {
    if (!request.url) {
        return std::nullopt;
    }
    const Url& address = *request.url;
    const auto scheme = address.scheme();
    if (!scheme || !(equalsIgnoringAsciiCase(*scheme, "http") || equalsIgnoringAsciiCase(*scheme, "https")) ||
        !address.host()) {
        return std::nullopt;
    }
    std::string url = address.absoluteString();
    if (request.query.empty()) {
        return url;
    }
    // The form-encoded parameters hold only characters a query allows, so the address stays a
    // valid URL.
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
