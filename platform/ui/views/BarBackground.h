#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <optional>

namespace platform::graphics {
class Canvas;
}

namespace platform::ui {

enum class BarStyle { Default, Black };

enum class HairlineEdge { Top, Bottom };

// How navigation bars, toolbars and tab bars fill themselves: the bar tint exactly when set,
// else the style's colour, see-through when translucent; a hairline separates them from the
// content on one edge.
graphics::Color barFillColor(BarStyle style, const std::optional<graphics::Color>& barTint, bool translucent);
void drawBarBackground(graphics::Canvas& canvas, const graphics::Rect& bounds, const graphics::Color& fill,
                       HairlineEdge hairline);

} // namespace platform::ui
