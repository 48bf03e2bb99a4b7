#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Image.h"

#include <optional>

// New images redrawn from existing ones. Nothing only when no drawing context can be made.
namespace platform::graphics {

// The image's coverage painted in one colour at the same size and scale: a silhouette, as a
// template image shows when tinted.
std::optional<Image> tintedImage(const Image& image, const Color& color);

// The image redrawn on a transparent bitmap of the given size in points at the given scale,
// placed by the content mode: stretched, fitted whole with transparent margins, or filling the
// bitmap and cropped.
std::optional<Image> resizedImage(const Image& image, Size size, double scale,
                                  ContentMode mode = ContentMode::scaleToFill);

} // namespace platform::graphics
