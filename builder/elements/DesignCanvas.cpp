/*
 * Turns design-canvas numbers into screen rectangles and parses the text form of a rectangle. Both
 * frame functions take their factors from the canvas that fits the device, and these are computed
 * anew on each call, so a result holds only for the screen size at that moment. The parser works
 * on its own and does no scaling.
 */
#include "builder/elements/DesignCanvas.h"

#include "platform/core/Numbers.h"
#include "platform/ui/application/Screen.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <array>
#include <cmath>
#include <string>

namespace harrowmere {
namespace {

// 2^63: the first value past the signed 64-bit range.
constexpr double past64Bits = 9223372036854775808.0;

std::optional<double> truncatedPoints(double value) {
    if (!std::isfinite(value) || value >= past64Bits || value < -past64Bits) {
        return std::nullopt;
    }
    // Truncation toward zero, and no negative zero.
    return std::trunc(value) + 0.0;
}

} // namespace

DesignCanvas DesignCanvas::current() {
    return VelkHelper::isIpad() ? DesignCanvas{768, 1024} : DesignCanvas{320, 560};
}

double DesignCanvas::horizontalScale() {
    return platform::ui::Screen::main().bounds().width() / current().width;
}

double DesignCanvas::verticalScale() {
    return VelkApplication::shared()->screenHeight() / current().height;
}

// Position and size are truncated separately. With 375 points across a 320 canvas the factor is
// 1.171875: left 11 becomes 12 and width 100 becomes 117, so the right edge is 129, though 111
// scales to 130.08.
std::optional<platform::graphics::Rect> elementFrame(double left, double top, double width, double height) {
    const double across = DesignCanvas::horizontalScale();
    const double down = DesignCanvas::verticalScale();
    const auto x = truncatedPoints(left * across);
    const auto y = truncatedPoints(top * down);
    const auto w = truncatedPoints(width * across);
    const auto h = truncatedPoints(height * down);
    if (!x || !y || !w || !h) {
        return std::nullopt;
    }
    return platform::graphics::Rect(*x, *y, *w, *h);
}

platform::graphics::Rect scaledDesignFrame(const platform::graphics::Rect& designFrame) {
    const double across = DesignCanvas::horizontalScale();
    const double down = DesignCanvas::verticalScale();
    return {designFrame.origin.x * across, designFrame.origin.y * down,
            std::abs(designFrame.width()) * across, std::abs(designFrame.height()) * down};
}

platform::graphics::Rect rectFromString(std::string_view text) {
    std::string compact;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact += c;
        }
    }
    // "{{" x "," y "},{" width "," height "}}"
    constexpr std::array<std::string_view, 5> separators{"{{", ",", "},{", ",", "}}"};
    std::array<double, 4> values{};
    std::string_view rest = compact;
    // Five separators enclose four numbers, so the fifth pass only matches the closing braces and
    // leaves before it would read a value.
    for (std::size_t index = 0; index < separators.size(); ++index) {
        if (!rest.starts_with(separators[index])) {
            return {};
        }
        rest.remove_prefix(separators[index].size());
        if (index == values.size()) {
            break;
        }
        const auto end = rest.find_first_of(",}");
        const auto number = platform::decimalNumber(rest.substr(0, end));
        // The npos check must come before remove_prefix below, which may not remove more than is
        // left.
        if (!number || !std::isfinite(*number) || end == std::string_view::npos) {
            return {};
        }
        values[index] = *number;
        rest.remove_prefix(end);
    }
    // Text after the closing braces makes the whole input invalid.
    if (!rest.empty()) {
        return {};
    }
    return {values[0], values[1], values[2], values[3]};
}

} // namespace harrowmere
