#include "menus/MenuKinds.h"

#include "menus/Quor_tutorialScreen.h"
#include "menus/VelkA_design_menu.h"
#include "platform/core/ClassRegistry.h"

namespace harrowmere {

void registerMenuKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkA_design_menu>("VelkA_design_menu");
    registry.registerClass<Quor_tutorialScreen>("Quor_tutorialScreen");
}

} // namespace harrowmere
