#pragma once

#include "platform/net/HttpRequest.h"

#include <string>
#include <string_view>

namespace platform::net {

// Every byte but ASCII letters, digits and "-._~" as %XX (upper-case hex); a space is %20.
std::string formEncodeComponent(std::string_view text);

// "key=value" pairs joined by "&", keys in ascending byte order (pairs with equal keys keep
// their order).
std::string formEncode(const HttpParameters& parameters);

} // namespace platform::net
