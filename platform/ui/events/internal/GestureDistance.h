/*
 * Gives the straight-line distance between two points, in their own coordinate units.
 */
#pragma once

#include "platform/graphics/Geometry.h"

#include <cmath>

namespace platform::ui {

inline double distanceBetween(graphics::Point from, graphics::Point to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

} // namespace platform::ui
