#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace harrowmere {

// New images drawn from existing ones. Nothing where no drawing context can be opened (an
// empty or oversized target).

// The image's silhouette painted in one colour, at its size and scale.
std::optional<platform::graphics::Image> colored(const platform::graphics::Image& image,
                                                 const platform::graphics::Color& color);
// The image stretched to `size` at the main screen's scale.
std::optional<platform::graphics::Image> imageWithImage(const platform::graphics::Image& image,
                                                        platform::graphics::Size size);
// The image on a larger transparent canvas, with those margins.
std::optional<platform::graphics::Image> withInsets(const platform::graphics::Image& image,
                                                    const platform::graphics::EdgeInsets& insets);
// The decoded bitmap: red, green, blue and alpha bytes per pixel, alpha premultiplied.
std::vector<std::uint8_t> data(const platform::graphics::Image& image);

} // namespace harrowmere
