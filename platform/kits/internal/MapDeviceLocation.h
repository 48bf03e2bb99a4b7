#pragma once

#include "platform/kits/LocationManager.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::kits {

// The map's own view of where the device is: a location manager that follows the device while
// the map shows it, and tells the map when the position changes. It asks for no authorisation:
// the map shows the position only once the app may know it. Made with std::make_shared, then
// start().
class MapDeviceLocation final : public LocationManagerDelegate,
                                public std::enable_shared_from_this<MapDeviceLocation> {
public:
    explicit MapDeviceLocation(std::function<void()> moved) : moved_(std::move(moved)) {}
    ~MapDeviceLocation();

    void start();
    std::optional<Location> position() const { return manager_->location(); }

    void didUpdateLocations(LocationManager&, const std::vector<Location>&) override { moved_(); }
    void didChangeAuthorization(LocationManager&, AuthorizationStatus) override { moved_(); }

private:
    std::function<void()> moved_;
    std::shared_ptr<LocationManager> manager_ = std::make_shared<LocationManager>();
};

} // namespace platform::kits
