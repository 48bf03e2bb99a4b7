#pragma once

#include "platform/core/Url.h"

#include <optional>
#include <string_view>

namespace harrowmere {

// The address of a configured picture. Characters outside the URL-query-allowed set are
// percent-encoded, except the "%" of a valid escape, so that an address that is already encoded
// stays the same address. Nothing when no URL results (empty or non-UTF-8 text).
std::optional<platform::Url> configuredImageURL(std::string_view text);

} // namespace harrowmere
