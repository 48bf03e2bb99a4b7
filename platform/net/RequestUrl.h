#pragma once

#include "platform/net/HttpRequest.h"

#include <optional>
#include <string>

namespace platform::net {

// The address a request goes to: its URL, as given, with the query parameters appended.
// Nothing when the request has no URL, or one that is not http or https with a host.
std::optional<std::string> composeRequestUrl(const HttpRequest& request);

} // namespace platform::net
