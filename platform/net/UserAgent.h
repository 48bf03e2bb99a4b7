#pragma once

#include <string_view>

namespace platform::net {

// What the program calls itself to the services whose usage policies ask a program to name
// itself (tile and geocoding services).
inline constexpr std::string_view programUserAgent = "Harrowmere/1.0 (configured-app runtime)";

} // namespace platform::net
