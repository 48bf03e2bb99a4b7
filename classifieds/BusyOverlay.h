#pragma once

#include <memory>

namespace platform::ui {
class View;
}

namespace harrowmere {

// The dark-grey half-transparent cover a listing puts over itself while it waits: added on
// top of the view, which stops taking touches until the cover goes.
std::shared_ptr<platform::ui::View> putUpBusyOverlay(platform::ui::View& view);
void takeDownBusyOverlay(platform::ui::View& overlay, platform::ui::View& view);

} // namespace harrowmere
