#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace platform::graphics::testing {

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/graphics" / name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "missing fixture " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Colours compared in 8-bit steps, as a bitmap stores them.
inline ::testing::AssertionResult colorNear(const Color& actual, const Color& expected,
                                            double tolerance = 1.5) {
    const double step = 255.0;
    const double differences[] = {actual.red - expected.red, actual.green - expected.green,
                                  actual.blue - expected.blue, actual.alpha - expected.alpha};
    for (const double difference : differences) {
        if (std::abs(difference) * step > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.red * step << ", " << actual.green * step << ", "
                   << actual.blue * step << ", " << actual.alpha * step << "), expected ("
                   << expected.red * step << ", " << expected.green * step << ", " << expected.blue * step
                   << ", " << expected.alpha * step << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline Color rgba8(int red, int green, int blue, int alpha = 255) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

} // namespace platform::graphics::testing
