#include "platform/graphics/Image.h"

#include <atomic>
#include <utility>

namespace platform::graphics {

namespace {

std::uint8_t premultiply(std::uint8_t component, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((component * alpha + 127) / 255);
}

std::uint8_t unpremultiply(std::uint8_t component, std::uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    const unsigned value = (component * 255u + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

} // namespace

std::uint32_t premultipliedPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha) {
    return std::uint32_t{alpha} << 24 | std::uint32_t{premultiply(red, alpha)} << 16 |
           std::uint32_t{premultiply(green, alpha)} << 8 | premultiply(blue, alpha);
}

StraightRgba straightComponents(std::uint32_t premultiplied) {
    const auto alpha = static_cast<std::uint8_t>(premultiplied >> 24);
    return {unpremultiply(static_cast<std::uint8_t>(premultiplied >> 16), alpha),
            unpremultiply(static_cast<std::uint8_t>(premultiplied >> 8), alpha),
            unpremultiply(static_cast<std::uint8_t>(premultiplied), alpha), alpha};
}

std::optional<Image> Image::fromPremultipliedPixels(int pixelWidth, int pixelHeight,
                                                    std::vector<std::uint32_t> pixels, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0) ||
        std::int64_t{pixelWidth} * pixelHeight > kMaxImagePixels ||
        pixels.size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight)) {
        return std::nullopt;
    }
    return Image(pixelWidth, pixelHeight, std::make_shared<std::vector<std::uint32_t>>(std::move(pixels)),
                 scale);
}

Image Image::withRenderingMode(RenderingMode mode) const {
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

Image Image::withScale(double scale) const {
    Image copy = *this;
    if (scale > 0) {
        copy.scale_ = scale;
    }
    return copy;
}

Color Image::pixelColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) {
        return colors::clear;
    }
    const StraightRgba rgba =
        straightComponents((*pixels_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelWidth_) +
                                      static_cast<std::size_t>(x)]);
    return {rgba.red / 255.0, rgba.green / 255.0, rgba.blue / 255.0, rgba.alpha / 255.0};
}

std::optional<std::vector<std::uint32_t>> Image::reclaimPixels() && {
    if (!pixels_ || pixels_.use_count() != 1) {
        return std::nullopt;
    }
    // Another thread may just have let go of its copy: its reads of the pixels happen before ours.
    std::atomic_thread_fence(std::memory_order_acquire);
    std::vector<std::uint32_t> pixels = std::move(*pixels_);
    pixels_.reset();
    return pixels;
}

std::vector<std::uint8_t> Image::rgbaBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_->size() * 4);
    for (const std::uint32_t pixel : *pixels_) {
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<std::uint8_t>(pixel));
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    return bytes;
}

} // namespace platform::graphics
