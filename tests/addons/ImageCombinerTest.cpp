/*
 * Checks the image operations pixel by pixel on small images of known colour: laying one image
 * over another, clearing a colour within a tolerance, and clearing what a mask covers. Expected
 * values are premultiplied ARGB, so a cleared pixel is 0 in all four channels.
 */
#include "addons/ImageCombiner.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Image;

// Dereferences the result unchecked, so the size must be one the image type accepts.
Image filled(int width, int height, std::uint32_t pixel) {
    return *Image::fromPremultipliedPixels(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), pixel));
}

TEST(ImageCombinerTest, CombiningCentresBothImagesTheSecondOverTheFirst) {
    const auto big = filled(10, 10, 0xFF0000FF);
    const auto small = filled(4, 7, 0xFFFF0000);
    const auto combined = ImageCombiner::imageByCombiningImage(big, small);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->pixelWidth(), 10);
    EXPECT_EQ(combined->pixelHeight(), 10);
    const auto& pixels = combined->premultipliedPixels();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The 4 x 7 image leaves 6 columns and 3 rows over. Half of each is 3 and 1.5, and the
            // half row rounds up, so it covers columns 3 to 6 and rows 2 to 8.
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 9;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y * 10 + x)], inside ? 0xFFFF0000 : 0xFF0000FF)
                << x << "," << y;
        }
    }
    const auto clear = ImageCombiner::imageByCombiningImage(filled(3, 3, 0), filled(2, 2, 0));
    EXPECT_EQ(clear->premultipliedPixels(), std::vector<std::uint32_t>(9, 0));
}

TEST(ImageCombinerTest, ColourReplacementClearsExactlyThePixelsWithinTheTolerance) {
    struct Case {
        platform::graphics::Color color;
        float tolerance;
        std::uint32_t pixel;
        bool cleared;
    };
    const double hundred = 100.0 / 255;
    // The tolerance is a full width, half to each side. Around 100 with tolerance 10, 95 (5F) and
    // 105 (69) are cleared, while 94 (5E) or 106 (6A) in a single channel keeps the pixel. With
    // tolerance 0 only the exact opaque colour goes.
    for (const auto& [color, tolerance, pixel, cleared] :
         std::initializer_list<Case>{{{1, 1, 1, 1}, 0, 0xFFFFFFFF, true},
                                     {{1, 1, 1, 1}, 0, 0xFFFFFFFE, false},
                                     {{1, 1, 1, 1}, 0, 0x80808080, false},
                                     {{hundred, hundred, hundred, 1}, 10, 0xFF5F5F5F, true},
                                     {{hundred, hundred, hundred, 1}, 10, 0xFF696969, true},
                                     {{hundred, hundred, hundred, 1}, 10, 0xFF5E6464, false},
                                     {{hundred, hundred, hundred, 1}, 10, 0xFF64646A, false},
                                     {{0, 0, 0, 1}, 10, 0xFF050505, true},
                                     {{0, 0, 0, 1}, 10, 0x00000000, true},
                                     {{1, 1, 1, 1}, 10, 0xFFFAFAFA, true},
                                     {{1, 1, 1, 1}, 10, 0xFFF9FAFA, false}}) {
        const auto result = ImageCombiner::replaceColor(color, filled(2, 1, pixel), tolerance);
        EXPECT_EQ(result.premultipliedPixels().front(), cleared ? 0U : pixel) << std::hex << pixel;
        EXPECT_EQ(result.scale(), 1);
    }
}

TEST(ImageCombinerTest, ClearingTakesAwayThePixelsTheMaskMostlyCovers) {
    const auto image = *Image::fromPremultipliedPixels(3, 1, {0xFFFFFFFF, 0xFF102030, 0xFFFFFFFF});
    // The mask's alpha decides at the halfway mark: 128 (80) clears the pixel and 127 (7F) leaves
    // it.
    const auto mask = *Image::fromPremultipliedPixels(3, 1, {0x00000000, 0x80808080, 0x7F7F7F7F});
    EXPECT_EQ(ImageCombiner::clearingPixels(image, mask).premultipliedPixels(),
              (std::vector<std::uint32_t>{0xFFFFFFFF, 0, 0xFFFFFFFF}));
}

} // namespace
} // namespace harrowmere
