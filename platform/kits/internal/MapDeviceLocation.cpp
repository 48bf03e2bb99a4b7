#include "platform/kits/internal/MapDeviceLocation.h"

namespace platform::kits {

MapDeviceLocation::~MapDeviceLocation() {
    manager_->stopUpdatingLocation();
}

void MapDeviceLocation::start() {
    manager_->setDelegate(weak_from_this());
    manager_->startUpdatingLocation();
}

} // namespace platform::kits
