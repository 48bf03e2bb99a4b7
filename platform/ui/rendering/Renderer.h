#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

#include <optional>

namespace platform::ui {

class View;

// Draws view trees as the screen shows them. For each view, in its own coordinates: the
// shadow and opacity of the whole, the mask, then background colour (rounded by the corner
// radius), layer contents placed by the content mode, the view's own draw(), extra sublayers,
// the subviews clipped when the view clips, and the border on top. Hidden and fully transparent
// views draw nothing.
class Renderer {
public:
    // The view and its subtree in the canvas's current coordinates, taken as those of the view's
    // superview: the view's centre and transform place it.
    static void drawView(const View& view, graphics::Canvas& canvas);
    // The view and its subtree in the canvas's current coordinates, taken as the view's own
    // (bounds) coordinates: a layer rendered into an image context.
    static void drawInOwnCoordinates(const View& view, graphics::Canvas& canvas);
    // The view's bounds as a picture at `scale` pixels per point (a screenshot of the view, or of
    // the whole screen when the view is the window); nothing when the bounds are empty or too
    // large for a bitmap.
    static std::optional<graphics::Image> render(const View& view, double scale);
};

// Renders views again and again, as a window's frames or a recording do. Each picture is drawn
// into the bitmap of the one before once nothing else holds that one, so a caller that lets go
// of each frame before asking for the next allocates no new bitmap. One thread at a time.
class RenderTarget {
public:
    // As Renderer::render.
    std::optional<graphics::Image> render(const View& view, double scale);

private:
    std::optional<graphics::Image> lastFrame_;
};

} // namespace platform::ui
