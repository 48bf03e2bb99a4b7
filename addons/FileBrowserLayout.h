#pragma once

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class AddOnBrowserViewController;

inline constexpr const char* fileBrowserStoryboard = "FileBrowser";

// The "FileBrowser" layout: the browser as its initial scene.
void registerFileBrowserLayouts(platform::ui::LayoutRegistry& registry);
// Gives the browser the scene's view: the list with its row prototype, and the empty label.
void loadFileBrowserScene(AddOnBrowserViewController& browser);

} // namespace harrowmere
