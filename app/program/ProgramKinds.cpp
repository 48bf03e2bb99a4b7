#include "app/program/ProgramKinds.h"

#include "addons/AddonKinds.h"
#include "builder/screens/BuilderKinds.h"
#include "classifieds/ClassifiedKinds.h"
#include "foundation/VelkViewController.h"
#include "games/GameKinds.h"
#include "media/MediaKinds.h"
#include "menus/MenuKinds.h"
#include "places/PlaceKinds.h"
#include "platform/core/ClassRegistry.h"
#include "runtime/RuntimeActions.h"

namespace harrowmere::program {

void registerProgramKinds(platform::ClassRegistry& registry) {
    registerRuntimeActions(registry);
    registerMenuKinds(registry);
    registerGameKinds(registry);
    registerAddonKinds(registry);
    registerPlaceKinds(registry);
    registerClassifiedKinds(registry);
    registerBuilderKinds(registry);
    registerMediaKinds(registry);
    // The platform finds every class by its name, the base screen too: an item of type
    // "OstraViewController" is a plain themed screen.
    registry.registerClass<VelkViewController>("VelkViewController");
}

} // namespace harrowmere::program
