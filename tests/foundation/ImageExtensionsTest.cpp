#include "foundation/ImageExtensions.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::premultipliedPixel;

constexpr Color red{1, 0, 0, 1};
constexpr Color clear{0, 0, 0, 0};

// Two pixels side by side: opaque green, then transparent.
Image halfOpaque(double scale = 1) {
    return *Image::fromPremultipliedPixels(2, 1, {premultipliedPixel(0, 255, 0, 255), 0}, scale);
}

TEST(ImageExtensionsTest, ColoredPaintsTheOpaquePartsAtTheSameSizeAndScale) {
    const auto painted = colored(halfOpaque(2), red);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->pixelWidth(), 2);
    EXPECT_EQ(painted->scale(), 2);
    EXPECT_EQ(painted->pixelColor(0, 0), red);
    EXPECT_EQ(painted->pixelColor(1, 0).alpha, 0);
}

TEST(ImageExtensionsTest, InsetsAddTransparentMarginsAroundTheImage) {
    const auto padded = withInsets(halfOpaque(), {.top = 1, .left = 2, .bottom = 3, .right = 4});
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->pixelWidth(), 2 + 2 + 4);
    EXPECT_EQ(padded->pixelHeight(), 1 + 1 + 3);
    EXPECT_EQ(padded->pixelColor(2, 1), (Color{0, 1, 0, 1}));
    EXPECT_EQ(padded->pixelColor(3, 1), clear);
    EXPECT_EQ(padded->pixelColor(0, 0), clear);
}

TEST(ImageExtensionsTest, ScaledCopiesUseTheScreenScaleAndEmptySizesGiveNothing) {
    // The main screen's scale is 2 unless a setting says otherwise.
    const auto scaled = imageWithImage(halfOpaque(), {4, 4});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), (platform::graphics::Size{4, 4}));
    EXPECT_EQ(scaled->pixelWidth(), 8);
    EXPECT_EQ(imageWithImage(halfOpaque(), {0, 4}), std::nullopt);
}

TEST(ImageExtensionsTest, DataIsTheDecodedBitmap) {
    EXPECT_EQ(data(halfOpaque()), (std::vector<std::uint8_t>{0, 255, 0, 255, 0, 0, 0, 0}));
}

} // namespace
} // namespace harrowmere
