/*
 * Ties the item types that configurations name to the screen classes behind them, and adds the
 * layouts those screens load. Three of the four type names differ from their class names, so
 * renaming a class must leave its string as it is.
 */
#include "places/PlaceKinds.h"

#include "places/MilesAwayCell.h"
#include "places/PoliceScannerViewController.h"
#include "places/VelkAirlineTracker.h"
#include "places/VelkMapViewController.h"
#include "places/VelkNearMeLocation.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerPlaceKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkNearMeLocation>("VelkNearMeLocation");
    registry.registerClass<VelkMapViewController>("Quor_teskMapViewer");
    registry.registerClass<VelkAirlineTracker>("Quor_teskairlineViewer");
    registry.registerClass<PoliceScannerViewController>("Quor_policeScanner");
    // One call thus readies both classes and layouts; registerPlaceLayouts can also be called
    // alone to fill another registry.
    registerPlaceLayouts(platform::ui::LayoutRegistry::shared());
}

void registerPlaceLayouts(platform::ui::LayoutRegistry& registry) {
    registerMilesAwaySignView(registry);
    registerAirlineTrackerLayouts(registry);
    registerTopPoliceView(registry);
}

} // namespace harrowmere
