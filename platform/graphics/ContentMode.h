#pragma once

#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// How content of one size is placed in bounds of another, as a view places its image.
enum class ContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// Where content of contentSize lands in bounds. Aspect fill may reach beyond the bounds (the
// caller clips); redraw stretches like scale to fill. An empty content size fills the bounds.
Rect contentRect(ContentMode mode, Size contentSize, const Rect& bounds);

} // namespace platform::graphics
