#include "addons/AddonKinds.h"

#include "addons/FileBrowserLayout.h"
#include "addons/ImageEditorScene.h"
#include "addons/JsonEditingLayouts.h"
#include "addons/Quor_minecraftAddons.h"
#include "addons/Quor_velkaddOnCreator.h"
#include "addons/VelkDirectAddonInstaller.h"
#include "addons/VelkFileManager.h"
#include "foundation/ColorSelectorLayout.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerAddonKinds(platform::ClassRegistry& registry) {
    registry.registerClass<Quor_velkaddOnCreator>("Quor_velkaddOnCreator");
    registry.registerClass<VelkDirectAddonInstaller>("Quor_directAddonInstaller");
    registry.registerClass<Quor_minecraftAddons>("Quor_minecraftAddons");
    auto& layouts = platform::ui::LayoutRegistry::shared();
    registerFileBrowserLayouts(layouts);
    registerJsonEditingLayouts(layouts);
    registerImageEditorLayouts(layouts);
    registerColorSelectorLayouts(layouts);
    // The shared widgets read the accent colour from the file manager once it exists.
    VelkFileManager::shared();
}

} // namespace harrowmere
