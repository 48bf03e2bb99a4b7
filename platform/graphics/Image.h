#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::graphics {

// How an image is drawn: a template image is a silhouette painted in the tint colour of whatever
// shows it; automatic leaves the choice to the view, which draws it in its own colours.
enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// The most pixels one bitmap may have. Decoders refuse larger headers before allocating, and
// drawing contexts refuse larger sizes, so a hostile file or frame cannot exhaust memory.
inline constexpr std::int64_t kMaxImagePixels = 64LL * 1024 * 1024;

// An immutable bitmap with a scale: its size in points is its pixel size divided by the scale.
//
// Pixels are 32-bit words 0xAARRGGBB in native byte order with premultiplied alpha, rows packed
// without padding: exactly cairo's ARGB32 layout, so drawing one never converts it. Copies share
// the pixels.
class Image {
public:
    // Nothing when a side is not positive, the pixel count exceeds the budget, the scale is not
    // positive or the pixel vector does not hold width × height words.
    static std::optional<Image> fromPremultipliedPixels(int pixelWidth, int pixelHeight,
                                                        std::vector<std::uint32_t> pixels, double scale = 1);

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }

    RenderingMode renderingMode() const { return renderingMode_; }
    Image withRenderingMode(RenderingMode mode) const;
    // The same pixels read at another scale (a positive one; others keep the current scale).
    Image withScale(double scale) const;

    const std::vector<std::uint32_t>& premultipliedPixels() const { return *pixels_; }
    // Straight colour of one pixel; transparent black outside the bitmap.
    Color pixelColor(int x, int y) const;
    // The bitmap as bytes red, green, blue, alpha per pixel, premultiplied, rows packed.
    std::vector<std::uint8_t> rgbaBytes() const;

    // The pixels handed back for drawing anew when this image is their only holder (a frame that
    // nothing shows any more), so that the next frame of the same size reuses them; nothing when
    // a copy of the image still holds them.
    std::optional<std::vector<std::uint32_t>> reclaimPixels() &&;

private:
    Image(int pixelWidth, int pixelHeight, std::shared_ptr<std::vector<std::uint32_t>> pixels, double scale)
        : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale), pixels_(std::move(pixels)) {}

    int pixelWidth_;
    int pixelHeight_;
    double scale_;
    RenderingMode renderingMode_ = RenderingMode::automatic;
    // Never changed while shared; mutable storage only so that reclaimPixels can move it out.
    std::shared_ptr<std::vector<std::uint32_t>> pixels_;
};

// One 32-bit premultiplied pixel from straight 8-bit components, and back.
std::uint32_t premultipliedPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
struct StraightRgba {
    std::uint8_t red, green, blue, alpha;
};
StraightRgba straightComponents(std::uint32_t premultiplied);

} // namespace platform::graphics
