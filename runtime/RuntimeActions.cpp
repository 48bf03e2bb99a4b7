#include "runtime/RuntimeActions.h"

#include "platform/core/ClassRegistry.h"
#include "runtime/DaxAlertView.h"
#include "runtime/RefreshAction.h"
#include "runtime/VelkRandomScreen.h"
#include "runtime/VelkStoreReview.h"
#include "runtime/VelkWeatherScreen.h"

namespace harrowmere {

void registerRuntimeActions(platform::ClassRegistry& registry) {
    registry.registerClass<RefreshAction>("Quor_refreshApp");
    registry.registerClass<VelkRandomScreen>("VelkRandomScreen");
    registry.registerClass<VelkWeatherScreen>("VelkWeatherScreen");
    registry.registerClass<VelkStoreReview>("VelkStoreReview");
    registry.registerClass<DaxAlertView>("Dax_AlertView");
}

} // namespace harrowmere
