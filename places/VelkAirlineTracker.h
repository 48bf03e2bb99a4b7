#pragma once

#include "foundation/VelkViewController.h"
#include "places/VelkAirlineTrackerViews.h"
#include "platform/core/Settings.h"

#include <memory>

namespace harrowmere {

// The flight-status service's scheme and host.
inline constexpr platform::Setting flightsServiceSetting{"flights.service",
                                                         "https://flights.harrowmere.example"};

// Looks one flight up by number and day at the flight-status service and shows its status.
class VelkAirlineTracker : public VelkViewController {
public:
    // Made from its layout on first use.
    const std::shared_ptr<VelkAirlineTrackerContentView>& contentView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<VelkAirlineTrackerContentView> contentView_;
};

} // namespace harrowmere
