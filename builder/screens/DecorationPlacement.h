#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/views/View.h"

namespace harrowmere {

inline constexpr double reachablePoints = 44;

// Puts a decoration restored from an archive within the user's reach on a canvas of that size:
// its transform scales within the scales a pinch gives, it is at most the canvas's size, and at
// least reachablePoints by reachablePoints of it (all of it when smaller) lie on the canvas; one
// that does not is moved the shortest way inside, and one the user left partly off the canvas
// stays where it is. An archive from elsewhere could otherwise restore a view over the whole
// screen that takes every tap.
void keepDecorationReachable(platform::ui::View& decoration, platform::graphics::Size canvas);

} // namespace harrowmere
