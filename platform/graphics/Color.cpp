#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics {

Color Color::fromHSB(double hue, double saturation, double brightness, double alpha) {
    const double wrappedHue = hue - std::floor(hue);
    const double sector = wrappedHue * 6;
    const int index = std::min(static_cast<int>(sector), 5);
    const double fraction = sector - index;
    const double v = brightness;
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * fraction);
    const double t = brightness * (1 - saturation * (1 - fraction));
    switch (index) {
    case 0:
        return {v, t, p, alpha};
    case 1:
        return {q, v, p, alpha};
    case 2:
        return {p, v, t, alpha};
    case 3:
        return {p, q, v, alpha};
    case 4:
        return {t, p, v, alpha};
    default:
        return {v, p, q, alpha};
    }
}

HSB Color::toHSB() const {
    const double maximum = std::max({red, green, blue});
    const double minimum = std::min({red, green, blue});
    const double chroma = maximum - minimum;
    HSB hsb{0, maximum == 0 ? 0 : chroma / maximum, maximum, alpha};
    if (chroma == 0) {
        return hsb;
    }
    double sixths = 0;
    if (maximum == red) {
        sixths = (green - blue) / chroma;
    } else if (maximum == green) {
        sixths = (blue - red) / chroma + 2;
    } else {
        sixths = (red - green) / chroma + 4;
    }
    hsb.hue = sixths / 6;
    if (hsb.hue < 0) {
        hsb.hue += 1;
    }
    return hsb;
}

} // namespace platform::graphics
