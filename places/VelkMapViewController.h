#pragma once

#include "foundation/VelkPickerView.h"
#include "foundation/VelkViewController.h"
#include "places/VelkNearMeHelper.h"
#include "platform/core/OperationQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/LocationManager.h"
#include "platform/kits/MapView.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// The places of one screen item as markers on a full-screen map. With a search radius only
// the places within it of the map's centre (and of the chosen category) are shown, refreshed
// 0.2 s after the camera stops. A round button chooses the map type; a marker offers
// directions and its place's screen.
class VelkMapViewController : public VelkViewController,
                              public platform::kits::MapViewDelegate,
                              public platform::kits::LocationManagerDelegate,
                              public VelkPickerViewDelegate {
public:
    static constexpr double markerDelay = 0.2;
    static constexpr const char* noCategory = "Select An Option";

    VelkMapViewController();
    ~VelkMapViewController() override;

    std::shared_ptr<platform::kits::MapView> mapView = std::make_shared<platform::kits::MapView>();
    std::shared_ptr<platform::ui::Button> terrainButton = std::make_shared<platform::ui::Button>();
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::vector<std::shared_ptr<platform::kits::MapMarker>> visibleMarkers;
    PlaceList allJSONMarkers;
    platform::ScheduledTimer delayTimerToFetchNewMarkers;
    std::optional<std::string> currentlySelectedCategory;
    bool ran = false;
    std::shared_ptr<VelkPickerView> picker;
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();
    std::vector<std::string> categories;
    std::map<std::string, std::shared_ptr<platform::kits::MapMarker>> markerDictionary;

    // Read from the item whenever used.
    std::optional<platform::Url> jsonDataURL() const;
    std::optional<double> searchRadius() const;
    float zoomScale() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setLocation();
    void loadMapData();
    std::optional<PlaceList> loadPlaces() const;
    std::optional<std::string> getJSONTextData() const;
    void reloadMarkers();
    void placeAllMarkers();
    void restartMarkerTimer();
    void placeFilteredMarkersBySearchRadius();
    void refreshVisibleMarkers();
    void rightBarButtonItemTapped();
    void presentUpdateTerrainAlert();
    void displayInfo(const platform::kits::MapMarker& marker);
    void openDirections(const platform::kits::Coordinate& to);
    void openScreen(const std::string& itemId);

    bool didTapMarker(platform::kits::MapView&, platform::kits::MapMarker& marker) override;
    void didChangeCameraPosition(platform::kits::MapView&, const platform::kits::CameraPosition&) override;
    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus status) override;
    void didUpdateLocations(platform::kits::LocationManager&,
                            const std::vector<platform::kits::Location>& locations) override;
    void selectedItem(const std::string& itemName) override;

private:
    std::shared_ptr<VelkMapViewController> self();
    void finishLoading(PlaceList places, std::vector<std::string> sortedCategories);
    // Queues a radius refresh from a background hop, as a cancellable main-queue operation.
    void queueRefresh();
    void cancelQueuedRefreshes();
    void takeOffMarkers(std::vector<std::shared_ptr<platform::kits::MapMarker>>& markers);

    bool loaded_ = false;
    // The camera went to the fallback place because the device's position was not known yet.
    bool placedWithoutDevice_ = false;
    std::vector<std::shared_ptr<platform::kits::MapMarker>> allPlacedMarkers_;
    // This screen's refreshes still waiting on the main operation queue.
    std::vector<std::shared_ptr<platform::Operation>> queuedRefreshes_;
};

} // namespace harrowmere
