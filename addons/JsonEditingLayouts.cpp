/*
 * Registers three JSON screens in the layout registry under the storyboard names from the header,
 * each with a factory that makes a new controller. The editor's save button is connected inside
 * its factory, so no caller receives an editor that still needs wiring.
 */
#include "addons/JsonEditingLayouts.h"

#include "addons/JSONEditor.h"
#include "addons/VelkAddOnJSONExplorers.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerJsonEditingLayouts(platform::ui::LayoutRegistry& registry) {
    registry.registerScene(
        dictionaryExplorerStoryboard, "VelkAddOnJSONDictionaryExplorer",
        [] { return std::make_shared<VelkAddOnJSONDictionaryExplorer>(); }, true);
    registry.registerScene(
        arrayExplorerStoryboard, "VelkAddOnJSONArrayExplorer",
        [] { return std::make_shared<VelkAddOnJSONArrayExplorer>(); }, true);
    registry.registerScene(
        jsonEditorStoryboard, "JSONEditor",
        [] {
            auto editor = std::make_shared<JSONEditor>();
            editor->connectSaveButton();
            return editor;
        },
        true);
}

} // namespace harrowmere
