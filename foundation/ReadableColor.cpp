#include "foundation/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace harrowmere {
namespace {

double linear(double component) {
    const double clamped = std::clamp(component, 0.0, 1.0);
    return clamped <= 0.03928 ? clamped / 12.92 : std::pow((clamped + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const platform::graphics::Color& color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

} // namespace

double contrastRatio(const platform::graphics::Color& first, const platform::graphics::Color& second) {
    const double one = relativeLuminance(first) + 0.05;
    const double other = relativeLuminance(second) + 0.05;
    return std::max(one, other) / std::min(one, other);
}

platform::graphics::Color readableOn(const platform::graphics::Color& background,
                                     const platform::graphics::Color& preferred) {
    constexpr double readableRatio = 3;
    if (contrastRatio(background, preferred) >= readableRatio) {
        return preferred;
    }
    namespace colors = platform::graphics::colors;
    return contrastRatio(background, colors::white) >= contrastRatio(background, colors::black)
               ? colors::white
               : colors::black;
}

} // namespace harrowmere
