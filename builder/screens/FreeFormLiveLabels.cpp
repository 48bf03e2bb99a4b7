/*
 * Writes the device's location and the weather there into labels. watch collects the labels;
 * showLocation and showWeather fill those they are given, and register this object as the location
 * manager's delegate when they turn to the device's location, so that locationStatusChanged can
 * fill the watched labels again later. Registering uses shared_from_this, so the object must
 * already be owned by a shared_ptr. A fetched forecast is first turned into the same dictionary
 * that the cache holds, so one routine writes the labels in both cases.
 */
#include "builder/screens/FreeFormLiveLabels.h"

#include "places/weather/VelkWeatherManager.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/LocationManager.h"
#include "runtime/AppGroup.h"
#include "runtime/StoredKeys.h"
#include "runtime/VelkWeatherScreen.h"

#include <cmath>

namespace harrowmere {
namespace {

constexpr std::string_view weatherCacheKey = storedKeys::weatherLabelCache;

using WeatherCache = platform::PropertyList::Dictionary;

// These keys must match the ones weatherText looks up. A number the answer lacks is stored as 0,
// and a missing forecast as empty text.
WeatherCache weatherCacheOf(const VelkWeatherManagerResult& result) {
    return {{"forecast", result.userDisplayableForecast.value_or("")},
            {"humidity", result.humidity.value_or(0)},
            {"temperature", result.temperature.value_or(0)},
            {"windSpeed", result.windSpeed.value_or(0)}};
}

std::optional<double> cachedNumber(const WeatherCache& cache, std::string_view key) {
    const auto found = cache.find(key);
    if (found == cache.end()) {
        return std::nullopt;
    }
    // A stored number can be held as a real or as a whole number, so both are accepted: a whole 21
    // is read as 21.0. A missing key or another type gives nothing, and weatherText then returns
    // empty text.
    if (const auto* real = found->second.as<double>()) {
        return *real;
    }
    if (const auto* whole = found->second.as<std::int64_t>()) {
        return static_cast<double>(*whole);
    }
    return std::nullopt;
}

std::string weatherText(WeatherLabelType type, const WeatherCache& cache) {
    switch (type) {
    case WeatherLabelType::forecast: {
        const auto found = cache.find("forecast");
        const auto* text = found != cache.end() ? found->second.as<std::string>() : nullptr;
        return text != nullptr ? *text : "";
    }
    case WeatherLabelType::humidity: {
        const auto humidity = cachedNumber(cache, "humidity");
        // Humidity is cached as a fraction: 0.5 becomes 50 before the percent sign is added.
        return humidity ? platform::numberText(*humidity * 100) + "%" : "";
    }
    case WeatherLabelType::temperature:
    case WeatherLabelType::windSpeed: {
        // The label type's raw value doubles as the cache key, so it has to be spelled as
        // weatherCacheOf writes it.
        const auto number = cachedNumber(cache, rawValue(type));
        return number ? platform::numberText(*number) : "";
    }
    }
    return "";
}

void fillWeatherLabels(const std::vector<std::shared_ptr<UltimateLabel>>& labels, const WeatherCache& cache) {
    for (const auto& label : labels) {
        if (label->weatherType) {
            label->setText(weatherText(*label->weatherType, cache));
        }
    }
}

// Only a stored date an hour old at most makes the cache fresh; without one it would serve
// the first forecast ever fetched for good.
bool weatherCacheIsFresh() {
    const auto asked = platform::UserDefaults::standard().date(VelkWeatherScreen::lastWeatherRequestKey);
    return asked && asked->secondsSince1970 >
                        platform::Date::now().secondsSince1970 - VelkWeatherScreen::cacheLifetime;
}

bool isAuthorized(platform::kits::AuthorizationStatus status) {
    return status == platform::kits::AuthorizationStatus::authorizedAlways ||
           status == platform::kits::AuthorizationStatus::authorizedWhenInUse;
}

} // namespace

void FreeFormLiveLabels::watch(const ElementViews& elements) {
    // Clearing first lets a rebuilt screen call this again without the earlier labels being filled
    // as well. The list shares ownership, so labels live at least until the next call.
    labels_.clear();
    for (const auto& element : elements) {
        if (auto label = std::dynamic_pointer_cast<UltimateLabel>(element)) {
            labels_.push_back(std::move(label));
        }
    }
}

// Asking for the manager also takes over its delegate, replacing whichever object was set before.
std::shared_ptr<VelkLocationManager> FreeFormLiveLabels::listenedLocations() {
    auto locations = VelkLocationManager::shared();
    locations->delegate = std::static_pointer_cast<VelkLocationProtocol>(shared_from_this());
    return locations;
}

void FreeFormLiveLabels::showLocation(UltimateLabel& label) {
    // This comes before the early returns, so a label that finds no location yet still leaves this
    // object listening for access to be granted.
    const auto locations = listenedLocations();
    if (!label.locationType) {
        return;
    }
    const auto location = locations->currentLocation();
    if (!location) {
        return;
    }
    const double value = *label.locationType == LocationLabelType::altitude   ? location->altitude
                         : *label.locationType == LocationLabelType::latitude ? location->latitude
                                                                              : location->longitude;
    // A value that is not finite cannot be shown as a number, so the label keeps its text.
    if (!std::isfinite(value)) {
        platform::consoleLine("The device's location has no " + std::string(rawValue(*label.locationType)) +
                              " to show");
        return;
    }
    // Rounds to three decimals: 51.50735 becomes 51507.35, then 51507, and is shown as 51.507.
    label.setText(platform::numberText(std::round(value * 1000) / 1000));
}

void FreeFormLiveLabels::showWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) {
    if (weatherCacheIsFresh()) {
        // A fresh date alone is not enough: if no dictionary is stored under the key, control
        // falls through to a new request.
        if (const auto cache = platform::UserDefaults::standard().dictionary(weatherCacheKey)) {
            fillWeatherLabels(labels, *cache);
            return;
        }
    }
    // Without a location the labels keep their text, and the registration made here lets a later
    // change of access fill the watched ones.
    const auto location = listenedLocations()->currentLocation();
    if (!location) {
        return;
    }
    if (!std::isfinite(location->latitude) || !std::isfinite(location->longitude)) {
        platform::consoleLine("The device's location is no place to ask the weather of");
        return;
    }
    // The labels are captured by value, which keeps them alive until the answer comes. This object
    // is not captured, so it may be gone by then. A failed request changes neither the labels nor
    // the cache.
    VelkWeatherManager::requestWeather(location->latitude, location->longitude, [labels](auto answer) {
        if (!answer) {
            return;
        }
        const WeatherCache cache = weatherCacheOf(*answer);
        platform::UserDefaults::standard().set(weatherCacheKey, cache);
        // The app-group suite gets the same dictionary, so that other members of the group can
        // read it; the labels are filled even if the suite cannot be opened.
        if (const auto suite = platform::UserDefaults::suite(appGroupSuiteName())) {
            suite->set(weatherCacheKey, cache);
        }
        fillWeatherLabels(labels, cache);
    });
}

void FreeFormLiveLabels::locationStatusChanged(bool /*hasLocation*/,
                                               platform::kits::AuthorizationStatus /*status*/) {
    // Both arguments are ignored and the current status is asked for afresh. A status that is
    // neither denied nor authorized, such as one not yet determined, changes nothing.
    const auto status = platform::kits::LocationManager::authorizationStatus();
    if (status == platform::kits::AuthorizationStatus::denied) {
        platform::consoleLine("it was denied");
        return;
    }
    if (!isAuthorized(status)) {
        return;
    }
    std::vector<std::shared_ptr<UltimateLabel>> weatherLabels;
    std::vector<std::shared_ptr<UltimateLabel>> locationLabels;
    for (const auto& label : labels_) {
        if (label->weatherType) {
            weatherLabels.push_back(label);
        }
        if (label->locationType) {
            locationLabels.push_back(label);
        }
    }
    // All weather labels go in one call, so they cost one request at most; each location label
    // only reads the location the manager already has.
    showWeather(weatherLabels);
    for (const auto& label : locationLabels) {
        showLocation(*label);
    }
}

} // namespace harrowmere
