#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class View;
class Window;
} // namespace platform::ui

namespace harrowmere::program {

// The views a person taps to move around, or nothing when none is shown.

// The topmost back button shown.
std::shared_ptr<platform::ui::View> shownBackButton(platform::ui::Window& window);
// The button of the shown tab of that title.
std::shared_ptr<platform::ui::View> shownTab(platform::ui::Window& window, const std::string& title);

} // namespace harrowmere::program
