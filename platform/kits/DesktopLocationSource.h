#pragma once

#include "platform/kits/LocationServiceModule.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::kits {

// The device's position from the desktop's location service, for the location services: the
// request runs while someone wants it and is started again when what is wanted changes. Its
// reports come from the main run loop, after the call that caused them. Main thread only.
class DesktopLocationSource {
public:
    // The installed desktop entry's name (tools/desktop/harrowmere.desktop), by which the
    // desktop's location service knows the program.
    static constexpr std::string_view desktopId = "harrowmere";

    struct Reports {
        std::function<void(const Location&)> fixed;
        std::function<void(LocationServiceFailure)> failed;
    };
    explicit DesktopLocationSource(Reports reports) : reports_(std::move(reports)) {}

    // Asks for the position as the request says; nothing when it already does.
    void want(const LocationServiceRequest& request);
    void stop();
    // Once it failed it asks no more, until stop().
    bool hasFailed() const { return failed_; }

    // GeoClue's accuracy level for the accuracy a location manager desires, in metres.
    static unsigned accuracyLevelFor(double desiredAccuracy);

private:
    Reports reports_;
    std::unique_ptr<LocationServiceSession> session_;
    std::optional<LocationServiceRequest> asked_;
    // Tells the session's late replies apart from the current one's.
    std::shared_ptr<int> generation_;
    bool failed_ = false;
};

} // namespace platform::kits
