#include "foundation/ImageExtensions.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageTransforms.h"
#include "platform/ui/application/Screen.h"

namespace harrowmere {

using platform::graphics::Canvas;
using platform::graphics::Image;

std::optional<Image> colored(const Image& image, const platform::graphics::Color& color) {
    return platform::graphics::tintedImage(image, color);
}

std::optional<Image> imageWithImage(const Image& image, platform::graphics::Size size) {
    return platform::graphics::resizedImage(image, size, platform::ui::Screen::main().scale());
}

std::optional<Image> withInsets(const Image& image, const platform::graphics::EdgeInsets& insets) {
    const auto size = image.size();
    auto canvas = Canvas::create(
        {size.width + insets.left + insets.right, size.height + insets.top + insets.bottom}, image.scale());
    if (!canvas) {
        return std::nullopt;
    }
    canvas->drawImage(image, {{insets.left, insets.top}, size});
    return std::move(*canvas).takeImage();
}

std::vector<std::uint8_t> data(const Image& image) {
    return image.rgbaBytes();
}

} // namespace harrowmere
