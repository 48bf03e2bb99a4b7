#pragma once

#include <string>

namespace platform::ui {
class View;
class Window;
} // namespace platform::ui

namespace harrowmere::program {

// The window's view tree as text, one view a line indented by depth: class, frame in window
// coordinates and what the view shows; then the presented controllers and alerts. The same
// tree gives the same text from run to run.
std::string dumpTree(platform::ui::Window& window);

// A text as the dump shows it: in double quotes, with quotes, backslashes and line breaks
// escaped.
std::string quotedForDump(const std::string& text);

// What covers a view, for messages: the presented controller or alert it belongs to, else its
// line of the dump.
std::string describeCover(const platform::ui::View& cover, const platform::ui::Window& window);

} // namespace harrowmere::program
