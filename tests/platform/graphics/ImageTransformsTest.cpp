#include "platform/graphics/ImageTransforms.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace platform::graphics {
namespace {

using fixtures::colorNear;

// 4×2 pixels at scale 2, left half red, right half half-transparent green.
Image wideImage() {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 8; ++i) {
        pixels.push_back(i % 4 < 2 ? premultipliedPixel(255, 0, 0, 255) : premultipliedPixel(0, 255, 0, 128));
    }
    return *Image::fromPremultipliedPixels(4, 2, pixels, 2);
}

TEST(ImageTransformsTest, TintKeepsSizeScaleAndCoverage) {
    const auto tinted = tintedImage(wideImage(), colors::blue);
    ASSERT_TRUE(tinted.has_value());
    EXPECT_EQ(tinted->pixelWidth(), 4);
    EXPECT_EQ(tinted->scale(), 2);
    EXPECT_TRUE(colorNear(tinted->pixelColor(0, 0), colors::blue));
    EXPECT_TRUE(colorNear(tinted->pixelColor(3, 1), colors::blue.withAlpha(128 / 255.0)));
}

TEST(ImageTransformsTest, ResizesByContentMode) {
    const Image image = wideImage(); // 2×1 points
    const auto stretched = resizedImage(image, {10, 10}, 1);
    ASSERT_TRUE(stretched.has_value());
    EXPECT_TRUE(colorNear(stretched->pixelColor(1, 1), colors::red));
    EXPECT_TRUE(colorNear(stretched->pixelColor(1, 9), colors::red));

    const auto fitted = resizedImage(image, {10, 10}, 1, ContentMode::scaleAspectFit);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_TRUE(colorNear(fitted->pixelColor(1, 1), colors::clear)) << "margin above the fitted image";
    EXPECT_TRUE(colorNear(fitted->pixelColor(1, 5), colors::red));

    const auto filled = resizedImage(image, {10, 10}, 1, ContentMode::scaleAspectFill);
    ASSERT_TRUE(filled.has_value());
    EXPECT_TRUE(colorNear(filled->pixelColor(1, 1), colors::red)) << "cropped sideways, no margins";
    EXPECT_GT(filled->pixelColor(8, 1).green, 0.9);

    EXPECT_FALSE(resizedImage(image, {0, 10}, 1).has_value());
}

} // namespace
} // namespace platform::graphics
