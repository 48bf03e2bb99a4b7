#include "platform/graphics/Color.h"

#include <gtest/gtest.h>
#include <optional>

namespace platform::graphics {
namespace {

void expectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-9);
    EXPECT_NEAR(actual.green, expected.green, 1e-9);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-9);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-9);
}

TEST(ColorTest, HsbOfPrimariesAndGrays) {
    struct Case {
        Color color;
        HSB hsb;
    };
    const Case cases[] = {
        {colors::red, {0, 1, 1, 1}},
        {colors::green, {1.0 / 3, 1, 1, 1}},
        {colors::blue, {2.0 / 3, 1, 1, 1}},
        {colors::magenta, {5.0 / 6, 1, 1, 1}},
        {colors::gray, {0, 0, 0.5, 1}},
        {colors::black, {0, 0, 0, 1}},
        {Color{0.5, 0.25, 0, 0.3}, {1.0 / 12, 1, 0.5, 0.3}},
    };
    for (const Case& test : cases) {
        const HSB hsb = test.color.toHSB();
        EXPECT_NEAR(hsb.hue, test.hsb.hue, 1e-9);
        EXPECT_NEAR(hsb.saturation, test.hsb.saturation, 1e-9);
        EXPECT_NEAR(hsb.brightness, test.hsb.brightness, 1e-9);
        EXPECT_NEAR(hsb.alpha, test.hsb.alpha, 1e-9);
        expectNear(Color::fromHSB(test.hsb), test.color);
    }
}

TEST(ColorTest, HsbRoundTripAcrossTheCube) {
    for (double r = 0; r <= 1; r += 0.125) {
        for (double g = 0; g <= 1; g += 0.125) {
            for (double b = 0; b <= 1; b += 0.125) {
                const Color color{r, g, b, 0.75};
                expectNear(Color::fromHSB(color.toHSB()), color);
            }
        }
    }
}

TEST(ColorTest, HueWrapsAround) {
    expectNear(Color::fromHSB(1.0 + 1.0 / 3, 1, 1), colors::green);
}

TEST(ColorTest, NoColourIsDistinctFromClear) {
    const std::optional<Color> none;
    const std::optional<Color> clear = colors::clear;
    EXPECT_NE(none, clear);
    EXPECT_EQ(clear, (Color{0, 0, 0, 0}));
    EXPECT_NE(colors::clear, colors::black.withAlpha(0.01));
}

} // namespace
} // namespace platform::graphics
