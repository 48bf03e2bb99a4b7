#pragma once

#include <string>

namespace platform::ui {
class Window;
}

namespace harrowmere::program {

// The window's view tree as text, one view a line indented by depth: class, frame in window
// coordinates and what the view shows; then the presented controllers and alerts. The same
// tree gives the same text from run to run.
std::string dumpTree(platform::ui::Window& window);

} // namespace harrowmere::program
