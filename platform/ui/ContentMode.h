#pragma once

#include "platform/graphics/Geometry.h"

namespace platform::ui {

// How a view places content of its own size (a layer's bitmap, an image view's image) in its
// bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of `contentSize` points lands inside `bounds`; it may overflow the bounds
// (aspect fill, the unscaled modes), clipping is the caller's business. Redraw stretches, as
// the platform does.
graphics::Rect contentRect(ContentMode mode, graphics::Size contentSize, const graphics::Rect& bounds);

} // namespace platform::ui
