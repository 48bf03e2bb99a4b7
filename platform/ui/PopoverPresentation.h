#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

namespace platform::ui {

class BarButtonItem;
class View;

// Where a sheet shown as a popover on a tablet points: a rectangle of a view, or a bar button.
struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    graphics::Rect sourceRect;
    std::weak_ptr<BarButtonItem> barButtonItem;

    // The anchor in the coordinates of the source view's window; nothing without a source view.
    std::optional<graphics::Rect> anchorInWindow() const;
};

} // namespace platform::ui
