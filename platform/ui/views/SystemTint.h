#pragma once

#include "platform/graphics/Color.h"

namespace platform::ui {

// What views and bar buttons are tinted with when neither they nor their ancestors are given a tint.
inline constexpr graphics::Color systemTintColor{0, 122.0 / 255, 1, 1};

} // namespace platform::ui
