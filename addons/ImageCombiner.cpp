/*
 * Works on whole bitmaps for the image editor: one step layers two images on a canvas, the other
 * two blank out pixels chosen by colour or by a mask. The pixel steps copy the premultiplied
 * 32-bit values, change the copy and wrap it in a new image, so their inputs stay untouched.
 */
#include "addons/ImageCombiner.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace harrowmere {
namespace {

using platform::graphics::Image;

// Rounds to whole pixels, so that nothing is drawn between two: 16 around 13 gives 1.5, hence 2.
double centredOffset(double outer, double inner) {
    return std::round(static_cast<float>((outer - inner) * 0.5));
}

struct ChannelRange {
    float low;
    float high;

    bool contains(std::uint32_t byte) const {
        const auto value = static_cast<float>(byte);
        return low <= value && value <= high;
    }
};

// The tolerance is the full width of the range, and both ends count. A component of 0.5 with
// tolerance 20 gives 117.5 to 137.5, so bytes 118 to 137 match; tolerance 0 on black matches only
// 0.
ChannelRange rangeAround(double component, float tolerance) {
    const float value = static_cast<float>(component) * 255.0f;
    const float half = tolerance * 0.5f;
    return {std::max(value - half, 0.0f), std::min(value + half, 255.0f)};
}

// The pixel count must still equal width times height; value() throws if no image can be made.
Image atScaleOne(const Image& image, std::vector<std::uint32_t> pixels) {
    return Image::fromPremultipliedPixels(image.pixelWidth(), image.pixelHeight(), std::move(pixels), 1)
        .value();
}

} // namespace

std::optional<Image> ImageCombiner::imageByCombiningImage(const Image& first, const Image& second) {
    const double width = std::max(first.size().width, second.size().width);
    const double height = std::max(first.size().height, second.size().height);
    auto canvas = platform::graphics::Canvas::create({width, height}, 1, false);
    if (!canvas) {
        return std::nullopt;
    }
    for (const Image* image : {&first, &second}) {
        const auto size = image->size();
        canvas->drawImage(*image,
                          {{centredOffset(width, size.width), centredOffset(height, size.height)}, size},
                          platform::graphics::Interpolation::none);
    }
    return std::move(*canvas).takeImage();
}

Image ImageCombiner::replaceColor(const platform::graphics::Color& color, const Image& image,
                                  float tolerance) {
    const ChannelRange red = rangeAround(color.red, tolerance);
    const ChannelRange green = rangeAround(color.green, tolerance);
    const ChannelRange blue = rangeAround(color.blue, tolerance);
    auto pixels = image.premultipliedPixels();
    for (auto& pixel : pixels) {
        if (red.contains(pixel >> 16 & 0xFF) && green.contains(pixel >> 8 & 0xFF) &&
            blue.contains(pixel & 0xFF)) {
            // Alpha goes too, since a premultiplied pixel without alpha must have no colour.
            pixel = 0;
        }
    }
    return atScaleOne(image, std::move(pixels));
}

Image ImageCombiner::clearingPixels(const Image& image, const Image& mask) {
    auto pixels = image.premultipliedPixels();
    const auto& covering = mask.premultipliedPixels();
    // Pixels are paired by index, so a mask of another size is ignored and the image comes back
    // unchanged.
    if (mask.pixelWidth() == image.pixelWidth() && mask.pixelHeight() == image.pixelHeight()) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The top byte is alpha; 0x80 is 128 of 255.
            if ((covering[i] >> 24) >= 0x80) {
                pixels[i] = 0;
            }
        }
    }
    return atScaleOne(image, std::move(pixels));
}

} // namespace harrowmere
