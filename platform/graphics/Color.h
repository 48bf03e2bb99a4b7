#pragma once

namespace platform::graphics {

struct HSB {
    double hue = 0; // 0–1 around the wheel, red at 0
    double saturation = 0;
    double brightness = 0;
    double alpha = 1;
};

// Straight (not premultiplied) RGBA, each component 0–1.
//
// "No colour" (a view without a background, a label without a shadow) is not a Color value:
// it is an empty std::optional<Color> where a property may have none, so that it stays distinct
// from clear, which is a colour that draws nothing.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color fromWhite(double white, double alpha = 1) { return {white, white, white, alpha}; }
    // A hue outside 0–1 wraps around the wheel.
    static Color fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static Color fromHSB(const HSB& hsb) {
        return fromHSB(hsb.hue, hsb.saturation, hsb.brightness, hsb.alpha);
    }

    HSB toHSB() const;
    constexpr Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
};

// The platform's named colours.
namespace colors {
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color darkGray = Color::fromWhite(1.0 / 3);
inline constexpr Color gray = Color::fromWhite(0.5);
inline constexpr Color lightGray = Color::fromWhite(2.0 / 3);
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color cyan{0, 1, 1, 1};
inline constexpr Color yellow{1, 1, 0, 1};
inline constexpr Color magenta{1, 0, 1, 1};
inline constexpr Color orange{1, 0.5, 0, 1};
inline constexpr Color purple{0.5, 0, 0.5, 1};
inline constexpr Color brown{0.6, 0.4, 0.2, 1};
} // namespace colors

} // namespace platform::graphics
