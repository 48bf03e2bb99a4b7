#pragma once

#include "platform/graphics/Canvas.h"

#include <cairo.h>

namespace platform::graphics {

// For drawing code of this library that talks to cairo directly (text).
struct CanvasAccess {
    static cairo_t* context(Canvas& canvas);
    static double alpha(const Canvas& canvas) { return canvas.alpha(); }
};

} // namespace platform::graphics
