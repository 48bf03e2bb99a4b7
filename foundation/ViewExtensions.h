#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace harrowmere {

// Runs `action` on every view below `view`, depth first (a view before its children, children
// before later siblings), whose printed description contains `text`, case-sensitively.
void performWithAction(const std::function<void(platform::ui::View&)>& action, platform::ui::View& view,
                       std::string_view text);

// A picture of `view` drawn from its own origin at the main screen's scale, cut to the size of
// `theView`'s frame; nothing when that size is empty.
std::optional<platform::graphics::Image> takeScreenshotOfView(const platform::ui::View& view,
                                                              const platform::ui::View& theView);

// Masks the view to its bounds rounded, by one point, at those corners.
void roundWithCorners(platform::ui::View& view, platform::graphics::Corners corners);

// The first top-level object of the nib when it is a view. A nib the application does not ship
// stops the program, as any missing resource of the application does.
std::shared_ptr<platform::ui::View> getViewWithAClass(std::string_view nibName);

} // namespace harrowmere
