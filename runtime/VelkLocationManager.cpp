#include "runtime/VelkLocationManager.h"

#include "platform/core/ProcessState.h"

namespace harrowmere {

using platform::kits::AuthorizationStatus;
using platform::kits::LocationManager;

std::shared_ptr<VelkLocationManager> VelkLocationManager::shared() {
    return platform::ProcessState::current().member<std::shared_ptr<VelkLocationManager>>(
        [] { return new std::shared_ptr<VelkLocationManager>(std::make_shared<VelkLocationManager>()); });
}

std::optional<platform::kits::Location> VelkLocationManager::currentLocation() {
    locationManager->setDelegate(weak_from_this());
    if (auto location = locationManager->location()) {
        return location;
    }
    if (LocationManager::locationServicesEnabled() &&
        LocationManager::authorizationStatus() == AuthorizationStatus::notDetermined) {
        locationManager->requestWhenInUseAuthorization();
    }
    return std::nullopt;
}

void VelkLocationManager::didUpdateLocations(LocationManager& /*manager*/,
                                             const std::vector<platform::kits::Location>& /*locations*/) {}

void VelkLocationManager::didChangeAuthorization(LocationManager& manager, AuthorizationStatus status) {
    const auto listener = delegate.lock();
    switch (LocationManager::authorizationStatus()) {
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
        if (listener) {
            listener->locationStatusChanged(false, status);
        }
        return;
    case AuthorizationStatus::notDetermined:
        manager.requestWhenInUseAuthorization();
        return;
    case AuthorizationStatus::authorizedAlways:
    case AuthorizationStatus::authorizedWhenInUse:
        if (listener) {
            listener->locationStatusChanged(true, status);
        }
        return;
    }
}

} // namespace harrowmere
