#pragma once

#include "classifieds/Post.h"
#include "foundation/VelkViewController.h"
#include "platform/kits/LocationManager.h"
#include "platform/kits/MapView.h"
#include "platform/ui/views/Button.h"

#include <memory>
#include <vector>

namespace harrowmere {

// The posts of a listing as markers on a map; a round button chooses the map type and a
// marker offers its post's page. The creator hands it the posts before its view loads.
class CraigMap : public VelkViewController,
                 public platform::kits::MapViewDelegate,
                 public platform::kits::LocationManagerDelegate {
public:
    static constexpr float zoom = 15;

    CraigMap();

    std::shared_ptr<platform::kits::MapView> mapView;
    std::shared_ptr<platform::ui::Button> terrainButton = std::make_shared<platform::ui::Button>();
    std::vector<Post> craigsLocations;
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setLocation();
    void presentUpdateTerrainAlert();

    bool didTapMarker(platform::kits::MapView&, platform::kits::MapMarker& marker) override;
    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus status) override;

private:
    std::shared_ptr<CraigMap> self();
    void viewPostDetails(const std::shared_ptr<platform::kits::MapMarker>& marker);
};

} // namespace harrowmere
