#pragma once

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class ImageEditor;

// The editor as the initial scene of the "ImageEditor" layout, beside the colour selector.
void registerImageEditorLayouts(platform::ui::LayoutRegistry& registry);
// Gives the editor the scene's view: the zooming image with its grid and canvas, and the tool
// bar, connected and wired to its actions.
void loadImageEditorScene(ImageEditor& editor);

} // namespace harrowmere
