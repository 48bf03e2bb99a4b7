#pragma once

#include "platform/graphics/Canvas.h"

#include <cairo.h>

namespace platform::graphics {

// For drawing code of this library that talks to cairo directly (text).
struct CanvasAccess {
    static cairo_t* context(Canvas& canvas);
    static double alpha(const Canvas& canvas) { return canvas.alpha(); }

    // How far from the origin cairo's fixed-point device coordinates go without wrapping
    // around (and drawing in the wrong place), with room to spare.
    static constexpr double kDeviceReach = 1 << 21;
    // The point, or where it is clamped to that reach in device coordinates.
    static Point withinReach(cairo_t* context, Point point);
    static bool isWithinReach(cairo_t* context, Point point);
    // The path as cairo's current path, its points within reach.
    static void addPath(cairo_t* context, const Path& path);
};

} // namespace platform::graphics
