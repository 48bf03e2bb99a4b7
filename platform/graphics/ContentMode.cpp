#include "platform/graphics/ContentMode.h"

#include <algorithm>

namespace platform::graphics {

namespace {

Rect scaledAndCentered(Size content, const Rect& bounds, double factor) {
    const double width = content.width * factor;
    const double height = content.height * factor;
    return {bounds.midX() - width / 2, bounds.midY() - height / 2, width, height};
}

} // namespace

Rect contentRect(ContentMode mode, Size contentSize, const Rect& bounds) {
    if (contentSize.width <= 0 || contentSize.height <= 0) {
        return bounds;
    }
    const double widthRatio = bounds.width() / contentSize.width;
    const double heightRatio = bounds.height() / contentSize.height;
    const double w = contentSize.width;
    const double h = contentSize.height;
    const double centeredX = bounds.midX() - w / 2;
    const double centeredY = bounds.midY() - h / 2;
    switch (mode) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw:
        return bounds;
    case ContentMode::scaleAspectFit:
        return scaledAndCentered(contentSize, bounds, std::min(widthRatio, heightRatio));
    case ContentMode::scaleAspectFill:
        return scaledAndCentered(contentSize, bounds, std::max(widthRatio, heightRatio));
    case ContentMode::center:
        return {centeredX, centeredY, w, h};
    case ContentMode::top:
        return {centeredX, bounds.minY(), w, h};
    case ContentMode::bottom:
        return {centeredX, bounds.maxY() - h, w, h};
    case ContentMode::left:
        return {bounds.minX(), centeredY, w, h};
    case ContentMode::right:
        return {bounds.maxX() - w, centeredY, w, h};
    case ContentMode::topLeft:
        return {bounds.minX(), bounds.minY(), w, h};
    case ContentMode::topRight:
        return {bounds.maxX() - w, bounds.minY(), w, h};
    case ContentMode::bottomLeft:
        return {bounds.minX(), bounds.maxY() - h, w, h};
    case ContentMode::bottomRight:
        return {bounds.maxX() - w, bounds.maxY() - h, w, h};
    }
    return bounds;
}

} // namespace platform::graphics
