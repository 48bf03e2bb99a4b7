#pragma once

#include "places/weather/VelkWeatherManager.h"
#include "runtime/StoredKeys.h"
#include "runtime/TeskAction.h"
#include "runtime/VelkLocationManager.h"

#include <optional>
#include <string>

namespace harrowmere {

// "VelkWeatherScreen": opens the screen that the item maps to the weather at the device's
// location. The item's settings map each status text ("clear-day", "rain", "snow",
// "partly-cloudy-day", "thunderstorm", "unknown") to a screen id, "unknown" being the
// fallback of every kind. The last answer is reused for an hour.
class VelkWeatherScreen : public TeskAction, public VelkLocationProtocol {
public:
    static constexpr std::string_view lastWeatherRequestKey = storedKeys::lastWeatherRequest;
    static constexpr std::string_view weatherStatusKey = storedKeys::weatherStatus;
    static constexpr double cacheLifetime = 3600;

    // A weather request of this action is under way.
    bool isLoading = false;

    void perform() override;
    virtual void pushViewController(VelkWeatherManagerForecastType forecastType);
    virtual std::optional<std::string> loadScreenItemId(VelkWeatherManagerForecastType forecastType) const;

    // While the user has not yet answered the permission question, the action stays alive to
    // hear the answer: the location service holds its listener only weakly.
    void locationStatusChanged(bool hasLocation, platform::kits::AuthorizationStatus status) override;

private:
    void weatherArrived(const platform::Result<VelkWeatherManagerResult>& answer);
};

} // namespace harrowmere
