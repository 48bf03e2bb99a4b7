#include "platform/kits/CrashReporting.h"

namespace platform::kits {

CrashReporting& CrashReporting::shared() {
    static CrashReporting kit;
    return kit;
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
