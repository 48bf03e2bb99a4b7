#include "runtime/VelkWeatherScreen.h"

#include "foundation/VelkAlertView.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/core/SharedFromThis.h"
#include "platform/core/UserDefaults.h"
#include "runtime/AppGroup.h"

#include <utility>

namespace harrowmere {
namespace {

using platform::kits::AuthorizationStatus;
using platform::kits::LocationManager;

// The one action waiting for the answer to the permission question. The location service
// has one listener, the last action that asked, so one slot is enough.
std::shared_ptr<VelkWeatherScreen>& actionAwaitingPermission() {
    struct Holder {
        std::shared_ptr<VelkWeatherScreen> action;
    };
    return platform::ProcessState::current().member<Holder>().action;
}

bool permissionQuestionMayBeOpen() {
    return LocationManager::locationServicesEnabled() &&
           LocationManager::authorizationStatus() == AuthorizationStatus::notDetermined;
}

void showLocationRequiredAlert() {
    VelkAlertView::make("Location required to use this app", std::nullopt)->show();
}

} // namespace

void VelkWeatherScreen::perform() {
    auto& defaults = platform::UserDefaults::standard();
    const auto now = platform::Date::now();
    const auto lastRequest = defaults.date(lastWeatherRequestKey).value_or(now);
    if (lastRequest.secondsSince1970 > now.secondsSince1970 - cacheLifetime) {
        if (const auto status = defaults.string(weatherStatusKey)) {
            pushViewController(forecastType(*status));
            return;
        }
    }

    const auto self = platform::sharedFrom(*this);
    // Whoever waited before is no longer the listener.
    actionAwaitingPermission().reset();
    const auto locations = VelkLocationManager::shared();
    locations->delegate = std::static_pointer_cast<VelkLocationProtocol>(self);
    if (const auto location = locations->currentLocation()) {
        if (!isLoading) {
            isLoading = true;
            VelkWeatherManager::requestWeather(location->latitude, location->longitude,
                                               [self](const auto& answer) { self->weatherArrived(answer); });
        }
        return;
    }
    if (LocationManager::authorizationStatus() == AuthorizationStatus::denied) {
        showLocationRequiredAlert();
    } else if (permissionQuestionMayBeOpen()) {
        actionAwaitingPermission() = self;
    }
}

std::optional<std::string> VelkWeatherScreen::loadScreenItemId(VelkWeatherManagerForecastType type) const {
    if (jsonVars == nullptr) {
        return std::nullopt;
    }
    if (auto id = platform::jsonText(*jsonVars, statusText(type))) {
        return id;
    }
    return platform::jsonText(*jsonVars, statusText(VelkWeatherManagerForecastType::unknown));
}

void VelkWeatherScreen::pushViewController(VelkWeatherManagerForecastType type) {
    const auto itemId = loadScreenItemId(type);
    if (!itemId) {
        logError(*this, "pushViewController(fromForecastType:)",
                 " Couldn't get the load screen item id for some reason");
        return;
    }
    const auto screen = loadScreen(*itemId);
    if (screen == nullptr) {
        logError(*this, "pushViewController(fromForecastType:)", " Couldn't find view controller from item");
        return;
    }
    showScreen(screen);
}

void VelkWeatherScreen::weatherArrived(const platform::Result<VelkWeatherManagerResult>& answer) {
    if (answer && answer->forecastType) {
        const platform::Date now = platform::Date::now();
        auto& defaults = platform::UserDefaults::standard();
        defaults.set(lastWeatherRequestKey, now);
        if (const auto suite = platform::UserDefaults::suite(appGroupSuiteName())) {
            suite->set(lastWeatherRequestKey, now);
        }
        defaults.set(weatherStatusKey, std::string(statusText(*answer->forecastType)));
        pushViewController(*answer->forecastType);
    } else if (!answer) {
        logError(*this, "perform()", " " + answer.error().message());
    } else {
        logError(*this, "perform()", " Unknown error");
    }
    isLoading = false;
}

void VelkWeatherScreen::locationStatusChanged(bool /*hasLocation*/, AuthorizationStatus status) {
    // Kept until this answer has been handled.
    const auto awaiting = std::exchange(actionAwaitingPermission(), nullptr);
    switch (status) {
    case AuthorizationStatus::authorizedAlways:
    case AuthorizationStatus::authorizedWhenInUse:
        perform();
        return;
    case AuthorizationStatus::denied:
        showLocationRequiredAlert();
        return;
    case AuthorizationStatus::notDetermined:
    case AuthorizationStatus::restricted:
        return;
    }
}

} // namespace harrowmere
