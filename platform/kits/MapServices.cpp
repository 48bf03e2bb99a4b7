#include "platform/kits/MapServices.h"

#include "platform/core/ProcessState.h"

namespace platform::kits {

MapServices& MapServices::shared() {
    return ProcessState::current().member<MapServices>([] { return new MapServices; });
}

void MapServices::provideAPIKey(std::string key) {
    const std::lock_guard lock(mutex_);
    apiKey_ = std::move(key);
    ++provideCount_;
}

std::optional<std::string> MapServices::apiKey() const {
    const std::lock_guard lock(mutex_);
    return apiKey_;
}

int MapServices::provideAPIKeyCount() const {
    const std::lock_guard lock(mutex_);
    return provideCount_;
}

} // namespace platform::kits
