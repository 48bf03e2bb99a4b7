#include "platform/kits/CrashReporting.h"

#include "platform/core/ProcessState.h"

namespace platform::kits {

CrashReporting& CrashReporting::shared() {
    return ProcessState::current().member<CrashReporting>([] { return new CrashReporting; });
}

void CrashReporting::start(std::vector<CrashKitComponent> components) {
    const std::lock_guard lock(mutex_);
    starts_.push_back(std::move(components));
}

std::vector<std::vector<CrashKitComponent>> CrashReporting::starts() const {
    const std::lock_guard lock(mutex_);
    return starts_;
}

} // namespace platform::kits
