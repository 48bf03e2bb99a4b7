#pragma once

#include "platform/core/Object.h"
#include "platform/kits/LocationManager.h"

#include <memory>
#include <optional>

namespace harrowmere {

// The one listener of the shared location service.
class VelkLocationProtocol {
public:
    virtual void locationStatusChanged(bool hasLocation, platform::kits::AuthorizationStatus status) = 0;

protected:
    ~VelkLocationProtocol() = default;
};

// The one shared location service. Main thread only.
class VelkLocationManager : public platform::Object,
                            public platform::kits::LocationManagerDelegate,
                            public std::enable_shared_from_this<VelkLocationManager> {
public:
    static std::shared_ptr<VelkLocationManager> shared();

    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();
    // The last object that set itself here.
    std::weak_ptr<VelkLocationProtocol> delegate;

    // The location the device already holds; updates are never started here. Without one,
    // asks for permission when it has not been decided yet, so the delegate hears the answer.
    std::optional<platform::kits::Location> currentLocation();

    void didUpdateLocations(platform::kits::LocationManager& manager,
                            const std::vector<platform::kits::Location>& locations) override;
    void didChangeAuthorization(platform::kits::LocationManager& manager,
                                platform::kits::AuthorizationStatus status) override;
};

} // namespace harrowmere
