#include "platform/graphics/ImageTransforms.h"

#include "platform/graphics/Canvas.h"

namespace platform::graphics {

std::optional<Image> tintedImage(const Image& image, const Color& color) {
    auto canvas = Canvas::create(image.size(), image.scale());
    if (!canvas) {
        return std::nullopt;
    }
    canvas->drawImageMask(image, Rect(Point{}, image.size()), color);
    return std::move(*canvas).takeImage();
}

std::optional<Image> resizedImage(const Image& image, Size size, double scale, ContentMode mode) {
    auto canvas = Canvas::create(size, scale);
    if (!canvas) {
        return std::nullopt;
    }
    const Rect bounds(Point{}, size);
    canvas->clip(bounds);
    canvas->drawImage(image, contentRect(mode, image.size(), bounds));
    return std::move(*canvas).takeImage();
}

} // namespace platform::graphics
