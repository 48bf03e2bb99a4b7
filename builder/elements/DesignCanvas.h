#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string_view>

namespace harrowmere {

// Free-form layouts are authored on a design canvas of 320 x 560 points (768 x 1024 on
// tablets) and scaled to the main screen's width and the application's usable height, both
// read at the moment of each computation.
struct DesignCanvas {
    double width;
    double height;

    static DesignCanvas current();
    // Screen points per design unit, across and down.
    static double horizontalScale();
    static double verticalScale();
};

// An element's frame from its four design numbers: scaled, then each value truncated toward
// zero. Nothing when a result is not finite or lies outside the signed 64-bit range.
std::optional<platform::graphics::Rect> elementFrame(double left, double top, double width, double height);

// The same scaling without truncation; width and height are taken as the platform's rectangle
// reports them, never negative.
platform::graphics::Rect scaledDesignFrame(const platform::graphics::Rect& designFrame);

// The platform's text form of a rectangle, "{{x, y}, {width, height}}"; the zero rectangle
// for any other text.
platform::graphics::Rect rectFromString(std::string_view text);

} // namespace harrowmere
