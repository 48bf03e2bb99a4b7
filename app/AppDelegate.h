#pragma once

#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Application.h"
#include "runtime/JSONManagerDelegate.h"

#include <memory>

namespace platform::ui {
class Window;
}

namespace harrowmere {

// The key the map kit is given at launch; a secret of the build.
inline constexpr platform::Setting mapKitAPIKeySetting{"maps.api-key",
                                                       "Rq3vXm7TbLw2NcY8pKd5HsJz0GfUe4WaQt6Vn9B", true};

// The application delegate: makes the window, starts the configuration download and the
// kits at launch, and once the root interface is in, puts the configured tutorial in front of
// it until the user has finished it once. Made with std::make_shared: it hands itself to the
// configuration manager as its delegate.
class AppDelegate : public platform::Object,
                    public platform::ui::ApplicationDelegate,
                    public JSONManagerDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // The window covers the main screen; it is not made key or visible here.
    AppDelegate();

    std::shared_ptr<platform::ui::Window> window() const override { return window_; }

    // Always true; the launch options are not read.
    bool didFinishLaunching(platform::ui::Application& application) override;

    // The splash decision.
    void finishedLoadingData() override;

private:
    std::shared_ptr<platform::ui::Window> window_;
};

} // namespace harrowmere
