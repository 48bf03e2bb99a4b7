#include "platform/kits/AdsKit.h"

#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"

#include <cmath>

namespace platform::kits {

AdsKit& AdsKit::shared() {
    return ProcessState::current().member<AdsKit>([] { return new AdsKit; });
}

void AdsKit::configure(std::string applicationIdentifier) {
    applicationIdentifier_ = std::move(applicationIdentifier);
    ++configureCount_;
}

AdAnswer AdsKit::answer(AdFormat format, const std::string& adUnitID) {
    requests_.push_back({format, adUnitID});
    const auto& settings = Settings::shared();
    const auto delay = decimalNumber(settings.value(adsDelaySetting));
    return {.filled = settings.value(adsOutcomeSetting) == "fill",
            .delaySeconds = delay && std::isfinite(*delay) && *delay > 0 ? *delay : 0};
}

} // namespace platform::kits
