#pragma once

#include <optional>
#include <string>

namespace platform::ui {
class Window;
}

namespace harrowmere::program {

// Each answers what went wrong, or nothing once the file is written.

// A PNG of the window at the screen's scale.
std::optional<std::string> writeSnapshot(const platform::ui::Window& window, const std::string& file);
// The tree dump, then what plays; "-" is standard output.
std::optional<std::string> writeDump(platform::ui::Window& window, const std::string& file);

} // namespace harrowmere::program
