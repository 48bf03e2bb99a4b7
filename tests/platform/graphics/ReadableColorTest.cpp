#include "platform/graphics/ReadableColor.h"

#include <gtest/gtest.h>

namespace platform::graphics {
namespace {

TEST(ReadableColorTest, AColourThatVanishesIntoItsGroundGivesWayToWhiteOrBlack) {
    EXPECT_NEAR(contrastRatio(colors::black, colors::white), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(colors::red, colors::red), 1, 1e-9);
    const struct {
        Color background;
        Color preferred;
        Color shown;
    } cases[] = {
        // A dark configured text colour on the dark bars and scenes of the workshop.
        {{0.2, 0.28, 0.36, 1}, Color::fromWhite(0.125), colors::white},
        {Color::fromWhite(0.15), {0.07, 0.13, 0.2, 1}, colors::white},
        // Light on light.
        {colors::white, Color::fromWhite(0.9), colors::black},
        {{1, 1, 0.6, 1}, colors::yellow, colors::black},
        // Colours that read stay.
        {{0.2, 0.28, 0.36, 1}, colors::white, colors::white},
        {colors::white, {0.07, 0.13, 0.2, 1}, {0.07, 0.13, 0.2, 1}},
        {Color::fromWhite(0.15), colors::green, colors::green},
    };
    for (const auto& [background, preferred, shown] : cases) {
        EXPECT_EQ(readableOn(background, preferred), shown) << preferred.red << " on " << background.red;
    }
}

} // namespace
} // namespace platform::graphics
