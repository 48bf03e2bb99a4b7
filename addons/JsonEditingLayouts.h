#pragma once

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

inline constexpr const char* dictionaryExplorerStoryboard = "VelkAddOnJSONDictionaryExplorer";
inline constexpr const char* arrayExplorerStoryboard = "VelkAddOnJSONArrayExplorer";
inline constexpr const char* jsonEditorStoryboard = "JSONEditor";

// The explorers' and the raw text editor's layouts, each its screen as the initial scene.
void registerJsonEditingLayouts(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
