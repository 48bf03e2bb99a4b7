#include "platform/kits/LocationManager.h"

#include "platform/core/EnumTexts.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/DesktopLocationSource.h"
#include "platform/kits/GeodesicDistance.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::kits {
namespace {

constexpr EnumText<AuthorizationStatus> statusNames[] = {
    {AuthorizationStatus::notDetermined, "not-determined"},
    {AuthorizationStatus::restricted, "restricted"},
    {AuthorizationStatus::denied, "denied"},
    {AuthorizationStatus::authorizedAlways, "always"},
    {AuthorizationStatus::authorizedWhenInUse, "when-in-use"},
};

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorizedAlways ||
           status == AuthorizationStatus::authorizedWhenInUse;
}

// "LATITUDE,LONGITUDE[,ALTITUDE]"; anything else is no fix.
std::optional<Location> locationFromText(std::string_view text) {
    std::vector<double> numbers;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const auto number = decimalNumber(text.substr(start, comma - start));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        start = comma + 1;
    }
    if (numbers.size() != 2 && numbers.size() != 3) {
        return std::nullopt;
    }
    return Location{numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0};
}

struct ScriptedFix {
    double afterSeconds = 0;
    Location location;
};

// "SECONDS:LATITUDE,LONGITUDE;…"; an entry that does not read is left out.
std::vector<ScriptedFix> scriptedFixesFromText(std::string_view text) {
    std::vector<ScriptedFix> fixes;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto seconds = decimalNumber(entry.substr(0, colon));
        const auto location = locationFromText(entry.substr(colon + 1));
        if (seconds && *seconds >= 0 && location) {
            fixes.push_back({*seconds, *location});
        }
    }
    return fixes;
}

} // namespace

std::optional<AuthorizationStatus> authorizationStatusFromText(std::string_view text) {
    return valueOf(statusNames, text);
}

LocationServices::LocationServices()
    : desktop_(std::make_unique<DesktopLocationSource>(DesktopLocationSource::Reports{
          [this](const Location& fix) {
              desktopFix_ = fix;
              reportFix();
          },
          [this](LocationServiceFailure failure) { desktopServiceFailed(failure); }})) {}

LocationServices::~LocationServices() = default;

LocationServices& LocationServices::shared() {
    return ProcessState::current().member<LocationServices>([] { return new LocationServices; });
}

bool LocationServices::servicesEnabled() const {
    return servicesEnabled_.value_or(Settings::shared().value(servicesSetting) != "off");
}

void LocationServices::setServicesEnabled(bool enabled) {
    servicesEnabled_ = enabled;
}

AuthorizationStatus LocationServices::authorizationStatus() const {
    if (status_) {
        return *status_;
    }
    return authorizationStatusFromText(Settings::shared().value(authorizationSetting))
        .value_or(AuthorizationStatus::notDetermined);
}

void LocationServices::setAuthorizationStatus(AuthorizationStatus status) {
    const bool changed = status != authorizationStatus();
    status_ = status;
    if (changed) {
        reportAuthorizationChange();
    }
}

std::optional<Location> LocationServices::fix() const {
    if (fix_) {
        return *fix_;
    }
    if (fixIsTheDesktopServices()) {
        return desktopFix_;
    }
    return locationFromText(Settings::shared().value(fixSetting));
}

bool LocationServices::fixIsTheDesktopServices() const {
    const auto& settings = Settings::shared();
    return !fix_ && settings.value(fixSetting).empty() && settings.value(fixesSetting).empty() &&
           settings.value(serviceSetting) == "geoclue";
}

void LocationServices::updateDesktopRequest() {
    std::optional<LocationServiceRequest> wanted;
    if (fixIsTheDesktopServices() && servicesEnabled() && isAuthorized(authorizationStatus())) {
        for (const auto& tracked : managers_) {
            const auto manager = tracked.lock();
            if (manager == nullptr || !manager->isUpdatingLocation()) {
                continue;
            }
            const unsigned level = DesktopLocationSource::accuracyLevelFor(manager->desiredAccuracy);
            const auto threshold =
                static_cast<unsigned>(std::clamp(manager->distanceFilter.value_or(0.0), 0.0, 4.0e9));
            if (!wanted) {
                wanted =
                    LocationServiceRequest{std::string(DesktopLocationSource::desktopId), level, threshold};
            } else {
                wanted->accuracyLevel = std::max(wanted->accuracyLevel, level);
                wanted->distanceThreshold = std::min(wanted->distanceThreshold, threshold);
            }
        }
    }
    if (wanted) {
        desktop_->want(*wanted);
    } else {
        desktop_->stop();
    }
}

void LocationServices::desktopServiceFailed(LocationServiceFailure failure) {
    desktopFix_.reset();
    if (failure == LocationServiceFailure::denied) {
        setAuthorizationStatus(AuthorizationStatus::denied);
    }
    const LocationError error =
        failure == LocationServiceFailure::denied ? LocationError::denied : LocationError::locationUnknown;
    for (const auto& tracked : managers_) {
        if (const auto manager = tracked.lock(); manager && manager->isUpdatingLocation()) {
            if (const auto delegate = manager->delegate()) {
                delegate->didFailWithError(*manager, error);
            }
        }
    }
}

void LocationServices::setFix(std::optional<Location> fix) {
    fix_ = fix;
    reportFix();
}

void LocationServices::playScriptedFixes() {
    for (const auto& scripted : scriptedFixesFromText(Settings::shared().value(fixesSetting))) {
        RunLoop::main().postAfter(scripted.afterSeconds,
                                  [this, location = scripted.location] { setFix(location); });
    }
}

std::optional<bool> LocationServices::permissionAnswer() const {
    if (answer_) {
        return *answer_;
    }
    const std::string answer = Settings::shared().value(permissionAnswerSetting);
    if (answer == "allow") {
        return true;
    }
    if (answer == "deny") {
        return false;
    }
    return std::nullopt;
}

void LocationServices::setPermissionAnswer(std::optional<bool> allow) {
    answer_ = allow;
}

void LocationServices::answerPermissionQuestion(bool allow) {
    if (!questionOpen_) {
        return;
    }
    questionOpen_ = false;
    setAuthorizationStatus(allow ? requestedStatus_ : AuthorizationStatus::denied);
}

void LocationServices::reset() {
    servicesEnabled_.reset();
    status_.reset();
    fix_.reset();
    answer_.reset();
    questionOpen_ = false;
    questionCount_ = 0;
    requestedStatus_ = AuthorizationStatus::authorizedWhenInUse;
    managers_.clear();
    desktop_->stop();
    desktopFix_.reset();
}

void LocationServices::askPermission(AuthorizationStatus whenAllowed) {
    if (questionOpen_) {
        return;
    }
    questionOpen_ = true;
    requestedStatus_ = whenAllowed;
    ++questionCount_;
    if (const auto answer = permissionAnswer()) {
        // The user answers after the question has been shown, never inside the request.
        RunLoop::main().post([this, allow = *answer] { answerPermissionQuestion(allow); });
    }
}

void LocationServices::track(std::weak_ptr<LocationManager> manager) {
    std::erase_if(managers_, [](const auto& tracked) { return tracked.expired(); });
    const bool known = std::ranges::any_of(managers_, [&manager](const auto& tracked) {
        return !tracked.owner_before(manager) && !manager.owner_before(tracked);
    });
    if (!known) {
        managers_.push_back(std::move(manager));
    }
}

void LocationServices::reportAuthorizationChange() {
    updateDesktopRequest();
    const AuthorizationStatus status = authorizationStatus();
    for (const auto& tracked : managers_) {
        RunLoop::main().post([tracked, status] {
            const auto manager = tracked.lock();
            if (manager == nullptr) {
                return;
            }
            if (const auto delegate = manager->delegate()) {
                delegate->didChangeAuthorization(*manager, status);
            }
            // Once allowed, an updating manager learns where the device is.
            manager->deliverFix();
        });
    }
}

void LocationServices::reportFix() {
    for (const auto& tracked : managers_) {
        RunLoop::main().post([tracked] {
            if (const auto manager = tracked.lock()) {
                manager->deliverFix();
            }
        });
    }
}

bool LocationManager::locationServicesEnabled() {
    return LocationServices::shared().servicesEnabled();
}

AuthorizationStatus LocationManager::authorizationStatus() {
    return LocationServices::shared().authorizationStatus();
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
    LocationServices::shared().track(weak_from_this());
}

std::optional<Location> LocationManager::location() const {
    if (!locationServicesEnabled() || !isAuthorized(authorizationStatus())) {
        return std::nullopt;
    }
    return LocationServices::shared().fix();
}

void LocationManager::requestWhenInUseAuthorization() {
    if (!locationServicesEnabled() || authorizationStatus() != AuthorizationStatus::notDetermined) {
        return;
    }
    LocationServices::shared().askPermission(AuthorizationStatus::authorizedWhenInUse);
}

void LocationManager::requestAlwaysAuthorization() {
    if (!locationServicesEnabled() || authorizationStatus() != AuthorizationStatus::notDetermined) {
        return;
    }
    LocationServices::shared().askPermission(AuthorizationStatus::authorizedAlways);
}

void LocationManager::startUpdatingLocation() {
    LocationServices::shared().track(weak_from_this());
    if (updating_) {
        return;
    }
    updating_ = true;
    lastDelivered_.reset();
    LocationServices::shared().updateDesktopRequest();
    // The first report comes from the run loop, never from inside the call.
    RunLoop::main().post([weak = weak_from_this()] {
        if (const auto manager = weak.lock()) {
            manager->deliverFix();
        }
    });
}

void LocationManager::stopUpdatingLocation() {
    if (updating_) {
        updating_ = false;
        LocationServices::shared().updateDesktopRequest();
    }
}

void LocationManager::deliverFix() {
    const auto current = location();
    if (!updating_ || !current) {
        return;
    }
    if (lastDelivered_) {
        const double moved = geodesicDistance(*lastDelivered_, *current);
        if (*current == *lastDelivered_ || (distanceFilter && !(moved > *distanceFilter))) {
            return;
        }
    }
    lastDelivered_ = current;
    if (const auto listener = delegate()) {
        listener->didUpdateLocations(*this, {*current});
    }
}

} // namespace platform::kits
