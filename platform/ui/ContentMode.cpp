#include "platform/ui/ContentMode.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

Rect centered(Size size, const Rect& bounds) {
    return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
}

Rect scaledToAspect(Size content, const Rect& bounds, bool fill) {
    if (content.width <= 0 || content.height <= 0) {
        return centered({0, 0}, bounds);
    }
    const double widthRatio = bounds.width() / content.width;
    const double heightRatio = bounds.height() / content.height;
    const double scale = fill ? std::max(widthRatio, heightRatio) : std::min(widthRatio, heightRatio);
    return centered({content.width * scale, content.height * scale}, bounds);
}

} // namespace

Rect contentRect(ContentMode mode, Size contentSize, const Rect& bounds) {
    const double left = bounds.minX();
    const double top = bounds.minY();
    const double right = bounds.maxX() - contentSize.width;
    const double bottom = bounds.maxY() - contentSize.height;
    const Rect middle = centered(contentSize, bounds);
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
        return scaledToAspect(contentSize, bounds, false);
    case ContentMode::ScaleAspectFill:
        return scaledToAspect(contentSize, bounds, true);
    case ContentMode::Center:
        return middle;
    case ContentMode::Top:
        return {{middle.origin.x, top}, contentSize};
    case ContentMode::Bottom:
        return {{middle.origin.x, bottom}, contentSize};
    case ContentMode::Left:
        return {{left, middle.origin.y}, contentSize};
    case ContentMode::Right:
        return {{right, middle.origin.y}, contentSize};
    case ContentMode::TopLeft:
        return {{left, top}, contentSize};
    case ContentMode::TopRight:
        return {{right, top}, contentSize};
    case ContentMode::BottomLeft:
        return {{left, bottom}, contentSize};
    case ContentMode::BottomRight:
        return {{right, bottom}, contentSize};
    }
    return bounds;
}

} // namespace platform::ui
