#include "foundation/ColorHarmonies.h"

#include <functional>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;

void expectColorNear(const Color& actual, const Color& expected) {
    constexpr double tolerance = 1e-9;
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

struct HarmonyCase {
    const char* name;
    std::function<Color(const Color&)> harmony;
    Color ofRed;
};

class ColorHarmonyTest : public ::testing::TestWithParam<HarmonyCase> {};

TEST_P(ColorHarmonyTest, TurnsTheHueOfRed) {
    SCOPED_TRACE(GetParam().name);
    expectColorNear(GetParam().harmony(Color{1, 0, 0, 0.5}), GetParam().ofRed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorHarmonyTest,
    ::testing::Values(HarmonyCase{"complement", complement, {0, 1, 1, 0.5}},
                      HarmonyCase{"splitComplement0", splitComplement0, {0, 1, 0.5, 0.5}},
                      HarmonyCase{"splitComplement1", splitComplement1, {0, 0.5, 1, 0.5}},
                      HarmonyCase{"triadic0", triadic0, {0, 1, 0, 0.5}},
                      HarmonyCase{"triadic1", triadic1, {0, 0, 1, 0.5}},
                      HarmonyCase{"tetradic0", tetradic0, {0.5, 1, 0, 0.5}},
                      HarmonyCase{"tetradic1", tetradic1, {0, 1, 1, 0.5}},
                      HarmonyCase{"tetradic2", tetradic2, {0.5, 0, 1, 0.5}},
                      // Below 0 the hue is read from the other end of the wheel.
                      HarmonyCase{"analogous0", analogous0, {1, 0, 0.5, 0.5}},
                      HarmonyCase{"analogous1", analogous1, {1, 0.5, 0, 0.5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorBrightnessTest, ReadsAndReplacesTheBrightness) {
    EXPECT_FLOAT_EQ(brightness(Color{0.5, 0.25, 0, 1}), 0.5F);
    EXPECT_FLOAT_EQ(brightness(Color{0, 0, 0, 1}), 0.0F);
    expectColorNear(withBrightness(Color{0.5, 0.25, 0, 1}, 1.0F), Color{1, 0.5, 0, 1});
    expectColorNear(withBrightness(Color{1, 1, 1, 0.2}, 0.5F), Color{0.5, 0.5, 0.5, 0.2});
}

} // namespace
} // namespace harrowmere
