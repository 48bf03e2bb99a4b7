#pragma once

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <optional>

namespace harrowmere {

// The picture in an add-on's file; nothing when it is missing or not an image.
std::optional<platform::graphics::Image> imageAtPath(const std::filesystem::path& path);
// Writes the picture as PNG so that a failed write leaves the old file whole.
platform::Result<void> writePng(const platform::graphics::Image& image, const std::filesystem::path& path);

} // namespace harrowmere
