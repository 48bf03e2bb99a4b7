/*
 * Fills a picture column by column with eight vertical bars, shifted by the given time and
 * wrapping round at the picture's width.
 */
#include "platform/av/CaptureTestPattern.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::av {
namespace {

constexpr std::array<std::uint32_t, 8> kBars{0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                             0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
// The width divides evenly by the eight bars, 320 / 8 = 40, so the bar index worked out below
// stays under 8.
constexpr int kBarWidth = kTestPatternWidth / static_cast<int>(kBars.size());

} // namespace

graphics::Image captureTestPattern(double seconds) {
    const double travelled =
        std::isfinite(seconds) ? std::fmod(seconds * kTestPatternSpeed, kTestPatternWidth) : 0;
    // fmod keeps the sign of the time, so a negative shift is brought back into range: -1 second
    // gives -64, then 256.
    const int offset = static_cast<int>(travelled < 0 ? travelled + kTestPatternWidth : travelled);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTestPatternWidth) * kTestPatternHeight);
    for (int x = 0; x < kTestPatternWidth; ++x) {
        // At 1 second the offset is 64, so column 0 takes bar 64 / 40 = 1.
        const std::uint32_t colour =
            kBars[static_cast<std::size_t>(((x + offset) % kTestPatternWidth) / kBarWidth)];
        for (int y = 0; y < kTestPatternHeight; ++y) {
            pixels[static_cast<std::size_t>(y) * kTestPatternWidth + static_cast<std::size_t>(x)] = colour;
        }
    }
    return *graphics::Image::fromPremultipliedPixels(kTestPatternWidth, kTestPatternHeight,
                                                     std::move(pixels));
}

} // namespace platform::av
