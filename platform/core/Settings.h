#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One configurable value: its name (lower case, words joined by '.'), and the built-in
// default. Secret values (keys) are never printed.
//
// Each setting is declared once, as an inline constexpr Setting (or a static constexpr member)
// in the header of the facility that reads it, and everything that reads or overrides it
// names that constant. README.md lists every setting with its environment variable and
// default, secret ones marked (the SettingsAreDeclaredOnceAndListed test holds both).
struct Setting {
    std::string_view name;
    std::string_view defaultValue;
    bool secret = false;
};

// A setting's value is its override (a program flag or a test), else the environment
// variable HARROWMERE_<NAME> (name upper-cased, '.' and '-' as '_') when it is set and not
// empty, else the default. Nothing here prints a value.
class Settings {
public:
    static Settings& shared();

    std::string value(const Setting& setting) const;
    // For settings whose default depends on the machine (the home folder).
    std::optional<std::string> explicitValue(const Setting& setting) const;

    void override(const Setting& setting, std::string value);
    void clearOverrides();

    static std::string environmentName(std::string_view name);

private:
    Settings();
    ~Settings();
    // Made and ended by the process state.
    friend class ProcessState;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
