#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

namespace platform::ui {

class BarButtonItem;
class View;
class ViewController;

// Where a sheet shown as a popover on a tablet points: a rectangle of a view, or a bar button.
struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    graphics::Rect sourceRect;
    std::weak_ptr<BarButtonItem> barButtonItem;

    // The anchor in the coordinates of the window the sheet is presented in: the source
    // rectangle, else the frame of the bar button as a navigation bar or toolbar of that window
    // shows it; nothing without either.
    std::optional<graphics::Rect> anchorFor(const ViewController& presented) const;
};

} // namespace platform::ui
