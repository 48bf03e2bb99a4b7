/*
 * Fills two registries: the screen classes go into the registry passed in, keyed by their
 * className, while the colour selector's layouts go into the shared LayoutRegistry, whichever
 * class registry the caller supplies.
 */
#include "builder/screens/BuilderKinds.h"

#include "builder/screens/UHHomeScreenViewController.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/ColorSelectorLayout.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerBuilderKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkUltimateScreenCreator>(VelkUltimateScreenCreator::className);
    registry.registerClass<UHHomeScreenViewController>(UHHomeScreenViewController::className);
    // The drawing panel's colour selector.
    registerColorSelectorLayouts(platform::ui::LayoutRegistry::shared());
}

} // namespace harrowmere
