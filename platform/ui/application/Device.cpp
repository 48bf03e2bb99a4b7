/*
 * Answers what device the run pretends to be, from the settings and, for the battery, from Linux's
 * power-supply files. A level given through setBatteryLevel wins over both sources; switching
 * monitoring on consults them only while no such level was given. The idiom is looked up at each
 * call, whereas the battery level is stored and stays put between calls.
 */
#include "platform/ui/application/Device.h"

#include "platform/core/FileContents.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace platform::ui {

namespace {

// The capacity in percent of the first power supply that is a battery, as a level.
std::optional<double> systemBatteryLevel() {
    std::error_code error;
    const std::filesystem::path supplies = "/sys/class/power_supply";
    for (std::filesystem::directory_iterator entry(supplies, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto type = readFileContents(entry->path() / "type");
        if (!type || !type->starts_with("Battery")) {
            continue;
        }
        // The file's value ends in a newline, so trailing white space goes before parsing: "87\n"
        // becomes 87 and then 0.87. A battery whose capacity yields no number is passed over for
        // the next supply.
        auto capacity = readFileContents(entry->path() / "capacity");
        while (capacity && !capacity->empty() && std::isspace(static_cast<unsigned char>(capacity->back()))) {
            capacity->pop_back();
        }
        if (const auto percent = capacity ? wholeNumber(*capacity) : std::nullopt) {
            return static_cast<double>(*percent) / 100;
        }
    }
    return std::nullopt;
}

std::optional<double> configuredBatteryLevel() {
    const std::string configured = Settings::shared().value(batteryLevelSetting);
    if (!configured.empty()) {
        // A setting that is given but yields no number leaves the level unknown; the system's
        // battery is not asked instead.
        return decimalNumber(configured);
    }
    return systemBatteryLevel();
}

} // namespace

Device& Device::current() {
    return ProcessState::current().member<Device>([] { return new Device; });
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    return Settings::shared().value(deviceIdiomSetting) == "tablet" ? UserInterfaceIdiom::Pad
                                                                    : UserInterfaceIdiom::Phone;
}

void Device::setBatteryLevel(double level) {
    // `level != level` holds only for NaN, which like a negative level becomes -1; 1.7 is capped
    // to 1.
    batteryLevel_ = level < 0 || level != level ? unknownBatteryLevel : std::min(level, 1.0);
    batteryLevelSet_ = true;
}

void Device::setBatteryMonitoringEnabled(bool enabled) {
    batteryMonitoring_ = enabled;
    if (enabled && !batteryLevelSet_) {
        setBatteryLevel(configuredBatteryLevel().value_or(unknownBatteryLevel));
        // Read, not set: a later start of monitoring reads again.
        batteryLevelSet_ = false;
    }
}

} // namespace platform::ui
