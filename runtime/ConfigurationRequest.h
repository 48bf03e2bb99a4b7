#pragma once

#include "platform/net/HttpRequest.h"

#include <optional>
#include <string_view>

namespace harrowmere {

// The configuration service's form POST for a configuration data URL: the endpoint is the
// URL before its query with every "api" made "api2"; the body carries the URL's "command"
// and "appid" values, form-encoded, when it has both. Nothing when no endpoint can be made.
std::optional<platform::net::HttpRequest> configurationRequest(std::string_view dataURL);

} // namespace harrowmere
