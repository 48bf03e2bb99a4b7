#include "foundation/ColorHarmonies.h"

#include <cmath>

namespace harrowmere {

using platform::graphics::Color;

Color withHueOffset(const Color& color, double offset) {
    auto hsb = color.toHSB();
    // The remainder keeps the sign of the sum, as the platform's fmod does; the colour wheel
    // reads a hue below 0 from the other end.
    hsb.hue = std::fmod(hsb.hue + offset, 1.0);
    return Color::fromHSB(hsb);
}

Color complement(const Color& color) {
    return withHueOffset(color, 0.5);
}
Color splitComplement0(const Color& color) {
    return withHueOffset(color, 5.0 / 12);
}
Color splitComplement1(const Color& color) {
    return withHueOffset(color, 7.0 / 12);
}
Color triadic0(const Color& color) {
    return withHueOffset(color, 1.0 / 3);
}
Color triadic1(const Color& color) {
    return withHueOffset(color, 2.0 / 3);
}
Color tetradic0(const Color& color) {
    return withHueOffset(color, 0.25);
}
Color tetradic1(const Color& color) {
    return complement(color);
}
Color tetradic2(const Color& color) {
    return withHueOffset(color, 0.75);
}
Color analogous0(const Color& color) {
    return withHueOffset(color, -1.0 / 12);
}
Color analogous1(const Color& color) {
    return withHueOffset(color, 1.0 / 12);
}

float brightness(const Color& color) {
    return static_cast<float>(color.toHSB().brightness);
}

Color withBrightness(const Color& color, float brightness) {
    auto hsb = color.toHSB();
    hsb.brightness = brightness;
    return Color::fromHSB(hsb);
}

} // namespace harrowmere
