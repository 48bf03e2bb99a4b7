#pragma once

#include "platform/graphics/Image.h"

#include <optional>
#include <string_view>

namespace harrowmere {

// A picture the application ships in its bundle, by asset name: "<name>@2x.png" drawn at twice
// its point size, else "<name>.png". Nothing when neither is there or readable.
std::optional<platform::graphics::Image> assetImage(std::string_view name);

} // namespace harrowmere
