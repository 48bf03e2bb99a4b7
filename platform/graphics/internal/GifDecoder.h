#pragma once

#include "platform/graphics/ImageCodec.h"

#include <cstddef>
#include <span>

namespace platform::graphics {

// Reads a GIF record by record, so that every image descriptor is checked against the pixel
// budgets before its raster is read, and composes each frame onto the logical screen.
class GifDecoder {
public:
    // Stops after frameLimit frames; a still image needs only the first.
    static Result<AnimatedImage> decode(std::span<const std::uint8_t> bytes, double scale,
                                        std::size_t frameLimit);
};

} // namespace platform::graphics
