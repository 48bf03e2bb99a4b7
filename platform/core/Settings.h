#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One configurable value: its name (lower case, words joined by '.'), and the built-in
// default. Secret values (keys) are never printed.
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

    void override(std::string_view name, std::string value);
    void clearOverrides();

    static std::string environmentName(std::string_view name);

private:
    Settings();
    ~Settings();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
