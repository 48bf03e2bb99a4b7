/*
 * Finds the program's home folder and makes the folders asked for inside it. root() takes the path
 * given to setRoot, else the configured setting, else a default from the environment. The folder
 * methods all go through folder(), which joins their part to root() and creates it. The root is
 * worked out at each call, so a change reaches later calls but not paths already handed out.
 */
#include "platform/core/AppHome.h"

#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// An empty variable counts as unset. With only HOME set, to /home/user, the result is
// /home/user/.local/share/harrowmere.
std::filesystem::path machineDefaultRoot() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0') {
        return std::filesystem::path(dataHome) / "harrowmere";
    }
    const char* userHome = std::getenv("HOME");
    const std::filesystem::path base = userHome != nullptr && *userHome != '\0'
                                           ? std::filesystem::path(userHome)
                                           : std::filesystem::current_path();
    return base / ".local" / "share" / "harrowmere";
}

} // namespace

struct AppHome::State {
    mutable std::mutex mutex;
    std::optional<std::filesystem::path> root;
};

AppHome::AppHome() : state_(std::make_unique<State>()) {}

AppHome::~AppHome() = default;

AppHome& AppHome::shared() {
    return ProcessState::current().member<AppHome>([] { return new AppHome; });
}

std::filesystem::path AppHome::root() const {
    {
        // Held only while the override is read, so Settings is asked without the lock.
        std::lock_guard lock(state_->mutex);
        if (state_->root) {
            return *state_->root;
        }
    }
    if (auto configured = Settings::shared().explicitValue(homeSetting)) {
        return std::filesystem::path(*configured);
    }
    return machineDefaultRoot();
}

void AppHome::setRoot(std::filesystem::path root) {
    std::lock_guard lock(state_->mutex);
    // An empty path takes the override away, and root() falls back to the setting or the default.
    if (root.empty()) {
        state_->root.reset();
    } else {
        state_->root = std::move(root);
    }
}

std::filesystem::path AppHome::folder(const std::filesystem::path& relative) const {
    std::filesystem::path path = root() / relative;
    // A folder that cannot be made shows up as a failure of the file operation that needs it.
    std::error_code ignored;
    // Makes missing parents too, and leaves an existing folder as it is.
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::filesystem::path AppHome::documents() const {
    return folder("Documents");
}

std::filesystem::path AppHome::preferences() const {
    return folder(std::filesystem::path("Library") / "Preferences");
}

std::filesystem::path AppHome::caches() const {
    return folder(std::filesystem::path("Library") / "Caches");
}

std::filesystem::path AppHome::temporary() const {
    return folder("tmp");
}

std::filesystem::path AppHome::appGroupContainer(std::string_view identifier) const {
    return folder(std::filesystem::path("Library") / "Group Containers" / identifier);
}

} // namespace platform
