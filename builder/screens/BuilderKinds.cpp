#include "builder/screens/BuilderKinds.h"

#include "builder/screens/UHHomeScreenViewController.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "platform/core/ClassRegistry.h"

namespace harrowmere {

void registerBuilderKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkUltimateScreenCreator>(VelkUltimateScreenCreator::className);
    registry.registerClass<UHHomeScreenViewController>(UHHomeScreenViewController::className);
}

} // namespace harrowmere
