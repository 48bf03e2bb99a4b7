#pragma once

#include "platform/core/FileContents.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics::fixtures {

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/graphics" / name;
    const std::optional<std::string> contents = platform::readFileContents(path);
    EXPECT_TRUE(contents) << "missing fixture " << path;
    return contents ? std::vector<std::uint8_t>(contents->begin(), contents->end())
                    : std::vector<std::uint8_t>();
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

} // namespace platform::graphics::fixtures
