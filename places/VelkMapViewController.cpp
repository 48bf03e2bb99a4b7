/*
 * Runs a map screen from loading its places to answering taps on their markers. A background job
 * reads and parses the places, then hands them to the main thread, where markers, category list
 * and spinner are updated. Without a search radius the places go on the map together; with one,
 * loading, camera movement and category choices lead to a queued refresh that picks the places
 * near the camera's target. Closures for timers, refreshes and alert buttons hold the screen
 * weakly, while the loading ones keep it alive until they finish.
 */
#include "places/VelkMapViewController.h"

#include "foundation/ItemSettings.h"
#include "places/MapScreenParts.h"
#include "places/MapTypeChooser.h"
#include "places/PlaceAddress.h"
#include "places/PlacesConsole.h"
#include "places/VelkMapJSONSerialization.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/LocaleNumber.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/kits/GeodesicDistance.h"
#include "platform/kits/MapMarker.h"
#include "platform/net/WholeResource.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace harrowmere {

namespace kits = platform::kits;
namespace ui = platform::ui;

namespace {

constexpr std::string_view screenLine = "VelkMapViewController Error: function: '";
constexpr float defaultZoom = 12;

} // namespace

// Only the parts themselves are prepared here. Whatever needs self() waits for viewDidLoad, since
// no shared pointer owns the screen while it is being constructed.
VelkMapViewController::VelkMapViewController()
    : activityIndicator(
          std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge)) {
    setUpMapParts(*mapView, *terrainButton, *locationManager);
    activityIndicator->setColor(platform::graphics::colors::black);
    activityIndicator->startAnimating();
}

VelkMapViewController::~VelkMapViewController() {
    cancelQueuedRefreshes();
}

std::shared_ptr<VelkMapViewController> VelkMapViewController::self() {
    return platform::sharedFrom(*this);
}

std::optional<platform::Url> VelkMapViewController::jsonDataURL() const {
    const auto text = itemText(*screenData(), "jsonDataURL");
    return text ? configuredAddress(*text) : std::nullopt;
}

std::optional<double> VelkMapViewController::searchRadius() const {
    const auto text = itemText(*screenData(), "searchRadius");
    return text ? platform::localeNumber(*text) : std::nullopt;
}

float VelkMapViewController::zoomScale() const {
    const auto text = itemText(*screenData(), "zoomScale");
    if (!text) {
        return defaultZoom;
    }
    // Within what a float holds, so that "1e999" is a very large zoom rather than undefined.
    const double zoom = platform::leadingDecimalNumber(*text);
    // NaN is turned into 0 first, since it compares false with both limits and clamp could not
    // bound it.
    return std::isnan(zoom) ? 0 : static_cast<float>(std::clamp(zoom, -double(FLT_MAX), double(FLT_MAX)));
}

void VelkMapViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    loadMapParts(self());
    setLocation();
    // loadMapData waits for its read to finish, so it must not run on the main thread. The closure
    // owns the screen, which therefore outlives the load even if it is closed meanwhile.
    platform::BackgroundQueue::global().async([screen = self()] { screen->loadMapData(); });
    view()->addSubview(mapView);
    view()->addSubview(terrainButton);
    view()->addSubview(activityIndicator);
}

void VelkMapViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    mapView->setFrame(view()->bounds());
    // The map fills the view, under the tab bar and the banner; its buttons stay above them.
    mapView->setPadding({0, 0, std::max(0.0, view()->bounds().height() - screenHeight()), 0});
    placeMapTypeButton(*terrainButton, *mapView);
    if (!ran) {
        auto category =
            std::make_shared<ui::BarButtonItem>("Category", ui::BarButtonItemStyle::Plain,
                                                [weak = std::weak_ptr<VelkMapViewController>(self())](auto&) {
                                                    if (const auto screen = weak.lock()) {
                                                        screen->rightBarButtonItemTapped();
                                                    }
                                                });
        // Loading and the first layout can finish in either order. If loading was first, loaded_
        // is already true and the button starts enabled; otherwise finishLoading enables it. After
        // a failed load it stays disabled.
        category->setEnabled(loaded_);
        navigationItem()->setRightBarButtonItem(category);
        ran = true;
    }
    activityIndicator->setFrame({view()->bounds().size.width - 52, 2, 50, 50});
}

// Moves the camera to the device, or to 50, 50 when its position is unknown, and notes the second
// case in placedWithoutDevice_. The first call that finds a position clears the flag, so
// didUpdateLocations then leaves the user's view alone.
void VelkMapViewController::setLocation() {
    kits::Coordinate target{50, 50};
    const auto device = locationManager->location();
    placedWithoutDevice_ = !device;
    if (device) {
        target = {device->latitude, device->longitude};
    } else {
        placesErrorLine(screenLine, "setLocation()",
                        "'. Location not found. This may be because you are using the simulator or location "
                        "services are not enabled");
    }
    const auto& current = mapView->camera();
    mapView->animateToCameraPosition({target, zoomScale(), current.bearing, current.viewingAngle});
}

void VelkMapViewController::didChangeAuthorization(kits::LocationManager&, kits::AuthorizationStatus status) {
    if (status == kits::AuthorizationStatus::authorizedAlways ||
        status == kits::AuthorizationStatus::authorizedWhenInUse) {
        setLocation();
    }
}

void VelkMapViewController::didUpdateLocations(kits::LocationManager&, const std::vector<kits::Location>&) {
    // A position that comes later, from the desktop's location service, takes the camera there
    // once, as the authorisation arriving later does.
    if (placedWithoutDevice_ && locationManager->location()) {
        setLocation();
    }
}

std::optional<std::string> VelkMapViewController::getJSONTextData() const {
    const auto address = jsonDataURL();
    if (address && isReadablePlacesAddress(*address, "VelkMapViewController")) {
        if (auto data = platform::net::readWholeResource(*address); data) {
            return std::move(data).value();
        }
    }
    placesErrorLine(screenLine, "getJSONTextData()", "'. We had trouble parsing the text data at the URL");
    return std::nullopt;
}

std::optional<PlaceList> VelkMapViewController::loadPlaces() const {
    // Tested first so that an item without an address goes straight to its childItems, with no
    // console line about a failed read.
    if (jsonDataURL()) {
        const auto data = getJSONTextData();
        if (auto places = data ? VelkMapJSONSerialization::getJSONArray(*data) : std::nullopt) {
            return places;
        }
    }
    // Also reached when the address is set but its data cannot be read or is not an array of
    // objects, so childItems serve as the fallback.
    const platform::Json* inline_ =
        screenData()->jsonVars ? platform::jsonArray(*screenData()->jsonVars, "childItems") : nullptr;
    if (inline_ != nullptr && platform::isArrayOfObjects(*inline_)) {
        return inline_->get<PlaceList>();
    }
    return std::nullopt;
}

void VelkMapViewController::loadMapData() {
    auto places = loadPlaces();
    if (!places) {
        // Nothing to show: the spinner stops, so that the screen does not seem to load forever.
        platform::RunLoop::main().post(
            [screen = self()] { screen->activityIndicator->removeFromSuperview(); });
        return;
    }
    // The set drops repeats and sorts by character code: Parks, Bars, Parks becomes Bars, Parks,
    // and with noCategory in front the picker gets Select An Option, Bars, Parks.
    std::set<std::string> unique;
    for (const auto& place : *places) {
        if (const auto category = platform::jsonText(place, "category")) {
            unique.insert(*category);
        }
    }
    std::vector<std::string> sorted{noCategory};
    sorted.insert(sorted.end(), unique.begin(), unique.end());
    // The main thread reads allJSONMarkers and categories, so the results are moved there instead
    // of being stored from the background thread.
    platform::RunLoop::main().post(
        [screen = self(), places = std::move(*places), sorted = std::move(sorted)]() mutable {
            screen->finishLoading(std::move(places), std::move(sorted));
        });
}

void VelkMapViewController::finishLoading(PlaceList places, std::vector<std::string> sortedCategories) {
    allJSONMarkers = std::move(places);
    categories = std::move(sortedCategories);
    reloadMarkers();
    loaded_ = true;
    if (const auto category = navigationItem()->rightBarButtonItem()) {
        category->setEnabled(true);
    }
    activityIndicator->removeFromSuperview();
}

// Both paths only queue work, so no marker has changed when this returns. A radius that is missing
// or unreadable counts as none.
void VelkMapViewController::reloadMarkers() {
    if (!searchRadius()) {
        platform::RunLoop::main().post([screen = self()] { screen->placeAllMarkers(); });
        return;
    }
    queueRefresh();
}

void VelkMapViewController::queueRefresh() {
    // Each hop checks the weak pointer again, as the screen can go away while the work waits
    // between two queues.
    platform::BackgroundQueue::global().async([weak = std::weak_ptr<VelkMapViewController>(self())] {
        platform::RunLoop::main().post([weak] {
            const auto screen = weak.lock();
            if (screen == nullptr) {
                return;
            }
            std::erase_if(screen->queuedRefreshes_,
                          [](const auto& operation) { return operation->isFinished(); });
            screen->queuedRefreshes_.push_back(platform::OperationQueue::main().addOperation([weak] {
                if (const auto target = weak.lock()) {
                    target->refreshVisibleMarkers();
                }
            }));
        });
    });
}

void VelkMapViewController::cancelQueuedRefreshes() {
    for (const auto& operation : queuedRefreshes_) {
        operation->cancel();
    }
    queuedRefreshes_.clear();
}

// Setting a null map takes a marker off the map but does not destroy it; those in markerDictionary
// live on for reuse.
void VelkMapViewController::takeOffMarkers(std::vector<std::shared_ptr<kits::MapMarker>>& markers) {
    for (const auto& marker : markers) {
        marker->setMap(nullptr);
    }
    markers.clear();
}

void VelkMapViewController::placeAllMarkers() {
    // A reload replaces the markers it placed before rather than stacking a second set.
    takeOffMarkers(allPlacedMarkers_);
    allPlacedMarkers_ = VelkMapJSONSerialization::makeMarkers(allJSONMarkers);
    for (const auto& marker : allPlacedMarkers_) {
        marker->setMap(mapView);
    }
}

void VelkMapViewController::didChangeCameraPosition(kits::MapView&, const kits::CameraPosition&) {
    restartMarkerTimer();
}

// A camera change drops the waiting refreshes and starts a new one-shot wait of markerDelay, so
// that a long drag does not rebuild the markers at each step.
void VelkMapViewController::restartMarkerTimer() {
    cancelQueuedRefreshes();
    delayTimerToFetchNewMarkers = platform::RunLoop::main().scheduleTimer(
        markerDelay, false, [weak = std::weak_ptr<VelkMapViewController>(self())](platform::Timer&) {
            if (const auto screen = weak.lock()) {
                screen->placeFilteredMarkersBySearchRadius();
            }
        });
}

// Without a radius, camera movement changes nothing, since the choice of markers does not depend
// on the camera.
void VelkMapViewController::placeFilteredMarkersBySearchRadius() {
    if (searchRadius()) {
        queueRefresh();
    }
}

void VelkMapViewController::refreshVisibleMarkers() {
    // The old markers come off before the radius is checked, so they also go when the item no
    // longer has one.
    takeOffMarkers(visibleMarkers);
    const auto radius = searchRadius();
    if (!radius) {
        return;
    }
    const auto& target = mapView->camera().target;
    const kits::Location centre{target.latitude, target.longitude, 0};
    for (std::size_t index = 0; index < allJSONMarkers.size(); ++index) {
        const Place& place = allJSONMarkers[index];
        const auto position = mapCoordinates(place);
        if (!position) {
            continue;
        }
        const double miles =
            kits::geodesicDistance(centre, {position->latitude, position->longitude, 0}) / metresPerMile;
        // Written as a negation so that a NaN distance or radius is skipped too. With a radius of
        // 5, a place at 4.9 miles stays and one at exactly 5 does not.
        if (!(miles < *radius)) {
            continue;
        }
        const auto* category = platform::jsonMember(place, "category");
        // A place with no category member passes whatever category is chosen; one whose category
        // is not the chosen text is skipped.
        if (currentlySelectedCategory && category != nullptr &&
            platform::jsonText(*category) != currentlySelectedCategory) {
            continue;
        }
        // Each place keeps a marker of its own, also where two share a spot.
        const std::string key = std::to_string(index) + "@" + coordinateKey(*position);
        auto& marker = markerDictionary[key];
        if (marker == nullptr) {
            // Cannot be null: makeMarker gives up only when mapCoordinates does, and that has just
            // succeeded for this place. Keeping the marker means that its icon is requested once,
            // not on each refresh.
            marker = VelkMapJSONSerialization::makeMarker(place);
        }
        marker->setMap(mapView);
        visibleMarkers.push_back(marker);
    }
}

void VelkMapViewController::rightBarButtonItemTapped() {
    if (picker != nullptr) {
        picker->removeFromSuperview();
    }
    // Over the map only, not under the tab bar or the banner.
    picker = VelkPickerView::make({0, 0, view()->bounds().width(), screenHeight()}, categories);
    picker->delegate = self();
    view()->addSubview(picker);
}

void VelkMapViewController::selectedItem(const std::string& itemName) {
    if (currentlySelectedCategory == itemName) {
        return;
    }
    // noCategory is stored as no value rather than as its text, so refreshVisibleMarkers then
    // applies no category filter.
    currentlySelectedCategory = itemName == noCategory ? std::nullopt : std::optional(itemName);
    reloadMarkers();
}

void VelkMapViewController::presentUpdateTerrainAlert() {
    present(makeMapTypeSheet(mapView, *terrainButton), true);
}

bool VelkMapViewController::didTapMarker(kits::MapView&, kits::MapMarker& marker) {
    displayInfo(marker);
    return true;
}

void VelkMapViewController::displayInfo(const kits::MapMarker& marker) {
    auto alert = std::make_shared<ui::AlertController>(marker.title.value_or("Name Unknown"), std::nullopt,
                                                       ui::AlertControllerStyle::Alert);
    const auto weak = std::weak_ptr<VelkMapViewController>(self());
    // Directions need a starting point, so the button appears only if the device's position is
    // known. The marker's position is copied, as the action runs after this call and its reference
    // have ended.
    if (locationManager->location()) {
        alert->addAction(std::make_shared<ui::AlertAction>("Get Directions", ui::AlertActionStyle::Default,
                                                           [weak, position = marker.position](auto&) {
                                                               if (const auto screen = weak.lock()) {
                                                                   screen->openDirections(position);
                                                               }
                                                           }));
    }
    // any_cast on a pointer gives null for empty or differently typed user data instead of
    // throwing, so a marker without a screenItemID just lacks the More Info button.
    const auto* userData = std::any_cast<platform::Json>(&marker.userData);
    if (const auto itemId = userData ? platform::jsonText(*userData) : std::nullopt) {
        alert->addAction(std::make_shared<ui::AlertAction>("More Info", ui::AlertActionStyle::Default,
                                                           [weak, id = *itemId](auto&) {
                                                               if (const auto screen = weak.lock()) {
                                                                   screen->openScreen(id);
                                                               }
                                                           }));
    }
    alert->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Cancel));
    present(alert, true);
}

void VelkMapViewController::openDirections(const kits::Coordinate& to) {
    // Asked for again because the position can be lost between showing the alert and tapping its
    // button.
    const auto device = locationManager->location();
    if (!device) {
        return;
    }
    const auto address =
        platform::Url::fromString(directionsAddress({device->latitude, device->longitude}, to));
    if (!address) {
        placesErrorLine(screenLine, "displayInfo", "'. There was problems processing the directions URL");
        return;
    }
    ui::Application::shared().open(*address);
}

void VelkMapViewController::openScreen(const std::string& itemId) {
    const auto model = VelkApplication::shared();
    const auto navigation = navigationController();
    const auto screen = model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, navigation);
    // Without a screen for this item, or a navigation controller to push on, nothing is pushed and
    // only the console tells.
    if (screen == nullptr || navigation == nullptr) {
        placesErrorLine(screenLine, "displayInfo", "'. That itemID could not processed");
        return;
    }
    navigation->pushViewController(screen, true);
}

} // namespace harrowmere
