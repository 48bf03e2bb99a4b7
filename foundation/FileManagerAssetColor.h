#pragma once

#include "platform/graphics/Color.h"

#include <functional>
#include <optional>

namespace harrowmere {

// The add-on file manager's accent colour ("assetColor"), as the shared widgets read it. The
// add-on screens install what answers it; until they do, there is none.
using AssetColorSource = std::function<std::optional<platform::graphics::Color>()>;

std::optional<platform::graphics::Color> fileManagerAssetColor();
void setFileManagerAssetColorSource(AssetColorSource source);

} // namespace harrowmere
