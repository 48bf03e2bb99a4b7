#pragma once

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class VelkColorSelector;

inline constexpr const char* imageEditorStoryboard = "ImageEditor";
inline constexpr const char* colorSelectorScene = "VelkColorSelector";
inline constexpr const char* colorSelectSegue = "ColorSelectSegue";

// The colour selector's scene in the "ImageEditor" layout, and the segue that presents it.
void registerColorSelectorLayouts(platform::ui::LayoutRegistry& registry);

// Gives the selector the scene's view, with its bar, slider, indicator and save button
// connected and wired to its actions.
void loadColorSelectorScene(VelkColorSelector& selector);

} // namespace harrowmere
