/*
 * Sets up what a map screen needs when it is made: the map's own controls, the look of the
 * map-type button and location updates; the button gets no frame here, as placeMapTypeButton does
 * that.
 */
#include "places/MapScreenParts.h"

#include "places/MapTypeChooser.h"

namespace harrowmere {

void setUpMapParts(platform::kits::MapView& map, platform::ui::Button& mapTypeButton,
                   platform::kits::LocationManager& locationManager) {
    map.setMyLocationEnabled(true);
    map.setCompassButtonEnabled(true);
    map.setMyLocationButtonEnabled(true);
    styleMapTypeButton(mapTypeButton);
    locationManager.requestAlwaysAuthorization();
    locationManager.desiredAccuracy = platform::kits::LocationManager::bestAccuracy;
    locationManager.startUpdatingLocation();
}

} // namespace harrowmere
