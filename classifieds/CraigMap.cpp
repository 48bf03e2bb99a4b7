/*
 * Shows posts as markers on a map and leads from a tapped marker to its post page. The posts must
 * be in craigsLocations before the view loads, because viewDidLoad makes the markers in a single
 * pass. Each marker carries its post's address in userData, which travels through the tap alert to
 * viewPostDetails. Separately, an authorisation report moves the camera to the device's location.
 */
#include "classifieds/CraigMap.h"

#include "classifieds/PostPage.h"
#include "places/MapScreenParts.h"
#include "places/MapTypeChooser.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/kits/MapMarker.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/AlertController.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {

namespace kits = platform::kits;
namespace ui = platform::ui;

CraigMap::CraigMap()
    : mapView(std::make_shared<kits::MapView>(platform::graphics::Rect{
          ui::Screen::main().bounds().origin,
          {ui::Screen::main().bounds().size.width, VelkApplication::shared()->screenHeight()}})) {
    setUpMapParts(*mapView, *terrainButton, *locationManager);
}

// Works only once a shared pointer owns the screen, which is why loadMapParts is called from
// viewDidLoad and not from the constructor.
std::shared_ptr<CraigMap> CraigMap::self() {
    return platform::sharedFrom(*this);
}

void CraigMap::viewDidLoad() {
    VelkViewController::viewDidLoad();
    loadMapParts(self());
    for (const auto& post : craigsLocations) {
        // A post lacking either coordinate gets no marker.
        if (!post.latitude || !post.longitude) {
            continue;
        }
        auto marker = std::make_shared<kits::MapMarker>();
        marker->title = post.postingTitle;
        marker->position = {*post.latitude, *post.longitude};
        marker->userData = post.postingURL;
        marker->setMap(mapView);
    }
    view()->addSubview(mapView);
    view()->addSubview(terrainButton);
    // The platform reports the authorisation once the manager has its delegate.
    platform::RunLoop::main().post([weak = std::weak_ptr<CraigMap>(self())] {
        if (const auto screen = weak.lock()) {
            screen->didChangeAuthorization(*screen->locationManager,
                                           kits::LocationManager::authorizationStatus());
        }
    });
}

void CraigMap::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    placeMapTypeButton(*terrainButton, *mapView);
}

void CraigMap::didChangeAuthorization(kits::LocationManager&, kits::AuthorizationStatus status) {
    if (status == kits::AuthorizationStatus::authorizedAlways ||
        status == kits::AuthorizationStatus::authorizedWhenInUse) {
        setLocation();
    }
}

void CraigMap::setLocation() {
    const auto device = locationManager->location();
    if (!device) {
        platform::consoleLine(
            "VelkMapViewController Error: function: 'setLocation()' line: '102'. Location not "
            "found. This may be because you are using the simulator or location services is not "
            "enabled");
        return;
    }
    // Only the centre and zoom change; the bearing and tilt the user has set are kept.
    const auto& current = mapView->camera();
    mapView->animateToCameraPosition(
        {{device->latitude, device->longitude}, zoom, current.bearing, current.viewingAngle});
}

void CraigMap::presentUpdateTerrainAlert() {
    present(makeMapTypeSheet(mapView, *terrainButton), true);
}

// The details entry is offered only while the device's location is known; otherwise the alert has
// just the title and Cancel. The action holds the marker itself, so its address is still there
// when the user chooses.
bool CraigMap::didTapMarker(kits::MapView&, kits::MapMarker& marker) {
    auto alert = std::make_shared<ui::AlertController>(marker.title.value_or("Name Unknown"), std::nullopt,
                                                       ui::AlertControllerStyle::Alert);
    if (locationManager->location()) {
        alert->addAction(std::make_shared<ui::AlertAction>(
            "View Post Details", ui::AlertActionStyle::Default,
            [weak = std::weak_ptr<CraigMap>(self()), tapped = marker.shared_from_this()](auto&) {
                if (const auto screen = weak.lock()) {
                    screen->viewPostDetails(tapped);
                }
            }));
    }
    alert->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Cancel));
    present(alert, true);
    return true;
}

void CraigMap::viewPostDetails(const std::shared_ptr<kits::MapMarker>& marker) {
    // The cast gives null unless userData holds exactly an optional string, so changing the type
    // stored in viewDidLoad would silently stop posts from opening. A post without an address also
    // opens nothing.
    const auto* address = std::any_cast<std::optional<std::string>>(&marker->userData);
    if (address != nullptr && *address) {
        openPostPage(navigationController(), **address);
    }
}

} // namespace harrowmere
