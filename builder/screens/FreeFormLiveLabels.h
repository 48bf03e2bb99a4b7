#pragma once

#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateScreenHelper.h"
#include "runtime/VelkLocationManager.h"

#include <memory>
#include <vector>

namespace harrowmere {

// The free-form screen's live labels: the device's location and the weather there. It hears
// the location service, and fills every live label again once location access is granted.
class FreeFormLiveLabels final : public VelkLocationProtocol,
                           public std::enable_shared_from_this<FreeFormLiveLabels> {
public:
    // The screen's elements, once built: the labels among them are filled again when location
    // access is granted.
    void watch(const ElementViews& elements);

    void showLocation(UltimateLabel& label);
    // From the one-hour weather cache while it is fresh (a cache without a stored date is
    // not), else from a forecast at the device's location.
    void showWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels);
    // Location access granted: every live label is filled again; refused: a console line.
    void locationStatusChanged(bool hasLocation, platform::kits::AuthorizationStatus status) override;

private:
    std::shared_ptr<VelkLocationManager> listenedLocations();

    std::vector<std::shared_ptr<UltimateLabel>> labels_;
};

} // namespace harrowmere
