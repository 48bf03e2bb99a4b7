#pragma once

#include "platform/core/Settings.h"
#include "platform/ui/application/InterfaceTraits.h"

namespace platform::ui {

enum class UserInterfaceIdiom { Phone, Pad };

inline constexpr Setting deviceIdiomSetting{"device.idiom", "phone"};
inline constexpr Setting batteryLevelSetting{"device.battery-level", ""};

// The device the program pretends to run on. The idiom comes from the setting "device.idiom"
// ("phone" or "tablet"); orientation is what the program or a test sets. The battery level is
// what was set, else, once monitoring is on, the setting "device.battery-level" (a number from
// 0 to 1) when given, else the first battery under /sys/class/power_supply, else unknown.
class Device {
public:
    static Device& current();

    UserInterfaceIdiom userInterfaceIdiom() const;
    bool isPad() const { return userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

    DeviceOrientation orientation() const { return orientation_; }
    void setOrientation(DeviceOrientation orientation) { orientation_ = orientation; }

    // From 0 to 1, or -1 when the level is unknown, as it is until someone sets it.
    double batteryLevel() const { return batteryLevel_; }
    void setBatteryLevel(double level);
    bool isBatteryMonitoringEnabled() const { return batteryMonitoring_; }
    // Turning monitoring on reads the level, unless one was set.
    void setBatteryMonitoringEnabled(bool enabled);

private:
    Device() = default;

    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
    double batteryLevel_ = unknownBatteryLevel;
    bool batteryLevelSet_ = false;
    bool batteryMonitoring_ = false;
    static constexpr double unknownBatteryLevel = -1;
};

} // namespace platform::ui
