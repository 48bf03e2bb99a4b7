#pragma once

#include "platform/core/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// A configured picture, GIF or sound address made ready for a URL: escapes already in it
// ("%20") stay as they are, every other character outside the URL-query set is encoded.
// Nothing for text that is not UTF-8.
std::optional<std::string> encodedElementAddress(std::string_view text);

// The URL of such an address, or nothing.
std::optional<platform::Url> elementAddressURL(std::string_view text);

} // namespace harrowmere
