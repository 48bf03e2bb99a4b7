/*
 * Ties configuration type names to their screen classes and adds the workshop's layouts to the
 * shared layout registry, so it has to run before a configuration asks for one of these types.
 */
#include "addons/AddonKinds.h"

#include "addons/AddOnBrowserViewController.h"
#include "addons/AddOnDetailViewController.h"
#include "addons/FileBrowserLayout.h"
#include "addons/ImageEditorScene.h"
#include "addons/JsonEditingLayouts.h"
#include "addons/VelkDirectAddonInstaller.h"
#include "addons/VelkFileManager.h"
#include "foundation/ColorSelectorLayout.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerAddonKinds(platform::ClassRegistry& registry) {
    // This key is also the scene name in registerFileBrowserLayouts. Items are found by these
    // strings, so changing one here cuts off the configurations that use it.
    registry.registerClass<AddOnBrowserViewController>("Quor_velkaddOnCreator");
    registry.registerClass<VelkDirectAddonInstaller>("Quor_directAddonInstaller");
    registry.registerClass<AddOnDetailViewController>("Quor_minecraftAddons");
    auto& layouts = platform::ui::LayoutRegistry::shared();
    registerFileBrowserLayouts(layouts);
    registerJsonEditingLayouts(layouts);
    registerImageEditorLayouts(layouts);
    registerColorSelectorLayouts(layouts);
    // The shared widgets read the accent colour from the file manager once it exists.
    VelkFileManager::shared();
}

} // namespace harrowmere
