#pragma once

#include "platform/core/Result.h"

#include <string>

namespace platform::ui {
class Window;
}

namespace harrowmere::program {

// Each fails with what went wrong when the file is not written.

// A PNG of the window at the screen's scale.
platform::Result<void> writeSnapshot(const platform::ui::Window& window, const std::string& file);
// The tree dump, then what plays; "-" is standard output.
platform::Result<void> writeDump(platform::ui::Window& window, const std::string& file);

} // namespace harrowmere::program
