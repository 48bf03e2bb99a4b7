#include "platform/ui/application/Device.h"

#include "platform/core/Settings.h"

#include <algorithm>

namespace platform::ui {

namespace {
constexpr Setting idiomSetting{"device.idiom", "phone"};
}

Device& Device::current() {
    static Device device;
    return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    return Settings::shared().value(idiomSetting) == "tablet" ? UserInterfaceIdiom::Pad
                                                              : UserInterfaceIdiom::Phone;
}

void Device::setBatteryLevel(double level) {
    batteryLevel_ = level < 0 ? unknownBatteryLevel : std::min(level, 1.0);
}

} // namespace platform::ui
