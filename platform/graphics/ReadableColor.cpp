#include "platform/graphics/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics {
namespace {

double linear(double component) {
    const double clamped = std::clamp(component, 0.0, 1.0);
    return clamped <= 0.03928 ? clamped / 12.92 : std::pow((clamped + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const Color& color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

} // namespace

double contrastRatio(const Color& first, const Color& second) {
    const double one = relativeLuminance(first) + 0.05;
    const double other = relativeLuminance(second) + 0.05;
    return std::max(one, other) / std::min(one, other);
}

Color plainColorOn(const Color& background) {
    return contrastRatio(background, colors::white) >= contrastRatio(background, colors::black)
               ? colors::white
               : colors::black;
}

Color readableOn(const Color& background, const Color& preferred) {
    constexpr double readableRatio = 3;
    return contrastRatio(background, preferred) >= readableRatio ? preferred : plainColorOn(background);
}

} // namespace platform::graphics
