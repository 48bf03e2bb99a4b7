#pragma once

#include "platform/core/Settings.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// The home folder's root; empty means the machine's default below.
inline constexpr Setting homeSetting{"home", ""};

// The application's home: Documents/, Library/Preferences/, Library/Caches/, tmp/ and the
// app-group containers. The root is the "home" setting (--home, HARROWMERE_HOME), else
// $XDG_DATA_HOME/harrowmere, else ~/.local/share/harrowmere. Folders are created on first use.
class AppHome {
public:
    static AppHome& shared();

    std::filesystem::path root() const;
    std::filesystem::path documents() const;
    std::filesystem::path preferences() const;
    std::filesystem::path caches() const;
    std::filesystem::path temporary() const;
    // Library/Group Containers/<identifier>/
    std::filesystem::path appGroupContainer(std::string_view identifier) const;

    // Tests give each case a fresh root. An empty path goes back to the home setting.
    void setRoot(std::filesystem::path root);

private:
    AppHome();
    ~AppHome();
    // Made and ended by the process state.
    friend class ProcessState;
    // `relative` below the root, created when missing.
    std::filesystem::path folder(const std::filesystem::path& relative) const;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
