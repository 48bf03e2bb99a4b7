#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <optional>

namespace harrowmere {

// The pixel editor's bitmap steps; every result is at scale 1, one pixel a point.
class ImageCombiner {
public:
    // Both images centred on a transparent canvas as large as the larger of each side, the
    // second over the first.
    static std::optional<platform::graphics::Image>
    imageByCombiningImage(const platform::graphics::Image& first, const platform::graphics::Image& second);
    // Every pixel whose stored (premultiplied) red, green and blue lie within half the
    // tolerance of the colour's becomes fully transparent; alpha is not compared.
    static platform::graphics::Image replaceColor(const platform::graphics::Color& color,
                                                  const platform::graphics::Image& image, float tolerance);
    // The image with every pixel that is at least half covered in `mask` made transparent.
    static platform::graphics::Image clearingPixels(const platform::graphics::Image& image,
                                                    const platform::graphics::Image& mask);
};

} // namespace harrowmere
