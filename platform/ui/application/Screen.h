#pragma once

#include "platform/core/Settings.h"
#include "platform/graphics/Geometry.h"

namespace platform::ui {

inline constexpr Setting screenWidthSetting{"screen.width", ""};
inline constexpr Setting screenHeightSetting{"screen.height", ""};
inline constexpr Setting screenScaleSetting{"screen.scale", ""};

// The main screen. Its size in points and its scale come from the settings "screen.width",
// "screen.height" and "screen.scale"; without them a phone is 375 by 667 points at scale 2 and
// a tablet 768 by 1024 at scale 2.
class Screen {
public:
    // Pixels a point when no scale is set.
    static constexpr double defaultScale = 2;

    static Screen& main();

    graphics::Rect bounds() const;
    double scale() const;

private:
    Screen() = default;
};

} // namespace platform::ui
