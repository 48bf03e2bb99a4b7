#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <cstdlib>

// What every decoded bitmap promises whatever the file said: a size within the budget, all its
// pixels, and premultiplied colour (no component above alpha), which drawing relies on.
inline void checkDecodedImage(const platform::graphics::Image& image) {
    const std::int64_t pixelCount = std::int64_t{image.pixelWidth()} * image.pixelHeight();
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0 ||
        pixelCount > platform::graphics::kMaxImagePixels ||
        static_cast<std::int64_t>(image.premultipliedPixels().size()) != pixelCount) {
        std::abort();
    }
    for (const std::uint32_t pixel : image.premultipliedPixels()) {
        const std::uint32_t alpha = pixel >> 24;
        if (((pixel >> 16) & 0xFF) > alpha || ((pixel >> 8) & 0xFF) > alpha || (pixel & 0xFF) > alpha) {
            std::abort();
        }
    }
}
