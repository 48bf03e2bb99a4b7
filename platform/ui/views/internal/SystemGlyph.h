#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/views/BarButtonItem.h"

namespace platform::graphics {
class Canvas;
}

namespace platform::ui {

// Whether the system item shows a drawn glyph rather than a word.
bool hasSystemGlyph(SystemItem item);

// Draws the system item's glyph, centred in the rectangle, in line art of one colour.
void drawSystemGlyph(graphics::Canvas& canvas, SystemItem item, const graphics::Rect& rect,
                     const graphics::Color& color);

// The back button's chevron, filling the rectangle's height.
void drawBackChevron(graphics::Canvas& canvas, const graphics::Rect& rect, const graphics::Color& color);

} // namespace platform::ui
