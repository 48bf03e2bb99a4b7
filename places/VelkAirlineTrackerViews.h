#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/View.h"

#include <array>
#include <memory>
#include <string>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// The results panel: the flight's status, airports, gates, terminal, times and airline, from
// the service's answer, filled when the panel enters its container.
class VelkAirlineTrackerResultsView : public platform::ui::View {
public:
    static constexpr const char* nibName = "VelkAirlineTrackerResultsView";
    static constexpr double fadeDuration = 0.4;

    using View::View;

    platform::Json jsonVars = platform::Json::object();
    std::shared_ptr<platform::ui::Label> flightStatus, destinationAirport, gateNumberArrival,
        estimatedArrivalTime, originAirport, gateNumberDeparture, departureTime, airlineName, terminal;
    std::shared_ptr<platform::ui::Button> exitButton;

    void exitTapped();
    void didMoveToSuperview() override;
};

// The entry panel: the flight number field, the three day buttons and the area the results
// panel covers.
class VelkAirlineTrackerContentView : public platform::ui::View {
public:
    static constexpr const char* nibName = "VelkAirlineTrackerContentView";

    using View::View;

    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::ui::TextField> textField;
    std::shared_ptr<platform::ui::View> containerSubview;
    // Yesterday, today and tomorrow, tagged -1, 0 and 1.
    std::array<std::shared_ptr<platform::ui::Button>, 3> dayButtons;
    std::string airlinePrefix;

    void dateTimeTapped(const platform::ui::Button& sender);
    void presentResultsView(const platform::Json& answer);
};

// "VelkAirlineTrackerContentView" and "VelkAirlineTrackerResultsView".
void registerAirlineTrackerLayouts(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
