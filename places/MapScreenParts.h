#pragma once

#include "platform/kits/LocationManager.h"
#include "platform/kits/MapView.h"
#include "platform/ui/views/Button.h"

#include <memory>

namespace harrowmere {

// What the map screens (the places map and a listing's map) set up alike. A map screen has
// public `mapView`, `terrainButton` and `locationManager`, and `presentUpdateTerrainAlert()`.

// When the screen is made: the map's own location and compass buttons, the round map-type
// button, and the location manager asking for always-on authorisation and updating at its best
// accuracy.
void setUpMapParts(platform::kits::MapView& map, platform::ui::Button& mapTypeButton,
                   platform::kits::LocationManager& locationManager);

// When the screen's view loads: the screen hears the map and the location manager, the map is
// as wide as the view, and the map-type button presents the screen's map-type sheet.
template <class MapScreen> void loadMapParts(const std::shared_ptr<MapScreen>& screen) {
    screen->mapView->setDelegate(screen);
    screen->locationManager->setDelegate(screen);
    auto frame = screen->mapView->frame();
    frame.size.width = screen->view()->bounds().size.width;
    screen->mapView->setFrame(frame);
    screen->terrainButton->addTarget(screen, &MapScreen::presentUpdateTerrainAlert,
                                     platform::ui::controlEvent::TouchUpInside);
}

} // namespace harrowmere
