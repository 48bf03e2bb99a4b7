#pragma once

#include "platform/net/HttpRequest.h"

#include <optional>
#include <string>

namespace platform::net {

// The address a request goes to: its URL with the query parameters appended. Nothing for a
// text that is not an absolute http or https URL.
std::optional<std::string> composeRequestUrl(const HttpRequest& request);

} // namespace platform::net
