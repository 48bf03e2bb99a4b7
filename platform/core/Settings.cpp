/*
 * Looks a setting up in a mutex-guarded map of overrides, then in the process environment, and
 * value() supplies the built-in default when explicitValue() finds neither. Nothing is cached, so
 * a changed override or environment variable shows at the next lookup. The mutex covers the map
 * alone; the environment is read after it is released.
 */
#include "platform/core/Settings.h"

#include "platform/core/Ascii.h"
#include "platform/core/ProcessState.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

struct Settings::State {
    mutable std::mutex mutex;
    // The transparent comparator lets find() take the setting's string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> overrides;
};

Settings::Settings() : state_(std::make_unique<State>()) {}

Settings::~Settings() = default;

Settings& Settings::shared() {
    return ProcessState::current().member<Settings>([] { return new Settings; });
}

std::string Settings::value(const Setting& setting) const {
    return explicitValue(setting).value_or(std::string(setting.defaultValue));
}

std::optional<std::string> Settings::explicitValue(const Setting& setting) const {
    {
        std::lock_guard lock(state_->mutex);
        if (auto found = state_->overrides.find(setting.name); found != state_->overrides.end()) {
            // An empty override is returned as it stands, whereas an empty environment variable
            // counts as unset.
            return found->second;
        }
    }
    const char* environment = std::getenv(environmentName(setting.name).c_str());
    if (environment != nullptr && *environment != '\0') {
        return std::string(environment);
    }
    return std::nullopt;
}

void Settings::override(const Setting& setting, std::string value) {
    std::lock_guard lock(state_->mutex);
    state_->overrides.insert_or_assign(std::string(setting.name), std::move(value));
}

void Settings::clearOverrides() {
    std::lock_guard lock(state_->mutex);
    state_->overrides.clear();
}

// "cache.max-size" gives HARROWMERE_CACHE_MAX_SIZE; names differing only in '.' against '-' share
// one variable.
std::string Settings::environmentName(std::string_view name) {
    std::string result = "HARROWMERE_";
    for (const char c : name) {
        if (c == '.' || c == '-') {
            result += '_';
        } else {
            result += toAsciiUpper(c);
        }
    }
    return result;
}

} // namespace platform
