#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>

namespace platform::ui {
class View;
}

namespace harrowmere {

// Three values that any view can carry once an element builder has made it: the element's
// name, by which the action engine finds it; whether it keeps its place on screen while the
// canvas scrolls; and the frame it was built with, where a locked element stays.

std::optional<std::string> ultimateName(const platform::ui::View& view);
// Nothing leaves an earlier name in place.
void setUltimateName(platform::ui::View& view, std::optional<std::string> name);

bool ultimateLockPosition(const platform::ui::View& view);
void setUltimateLockPosition(platform::ui::View& view, bool locked);

std::optional<platform::graphics::Rect> ultimateFrame(const platform::ui::View& view);
void setUltimateFrame(platform::ui::View& view, const platform::graphics::Rect& frame);

} // namespace harrowmere
