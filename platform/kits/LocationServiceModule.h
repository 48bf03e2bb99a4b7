#pragma once

#include "platform/kits/LocationManager.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::kits {

// What the desktop's location service is asked for: the application it is for (its installed
// desktop entry's name), GeoClue's accuracy level (1 country, 4 city, 5 neighbourhood, 6 street,
// 8 exact) and the metres the device must move before the next fix (0: every fix).
struct LocationServiceRequest {
    std::string desktopId;
    unsigned accuracyLevel = 8;
    unsigned distanceThreshold = 0;
};

enum class LocationServiceFailure {
    // The service refused this application.
    denied,
    // No service answers, or it left.
    unavailable,
};

// A request under way: destroying it stops it, and nothing is reported after.
class LocationServiceSession {
public:
    virtual ~LocationServiceSession() = default;
};

// The desktop's location service (GeoClue over D-Bus), in a module of its own (it links the
// GeoClue client library), loaded the first time a run asks where the device is. Its replies
// come through GLib's default main context, which the caller has integrated with the main run
// loop. Main thread only.
class LocationServiceModule {
public:
    struct Listener {
        std::function<void(const Location&)> fixed;
        // The text says why, for a console line; it never holds a position.
        std::function<void(LocationServiceFailure, const std::string&)> failed;
    };

    virtual std::unique_ptr<LocationServiceSession> start(const LocationServiceRequest& request,
                                                          Listener listener) const = 0;

    // Loaded on the first call; nullptr, after one console line, when the module cannot be.
    static const LocationServiceModule* shared();

protected:
    ~LocationServiceModule() = default;
};

} // namespace platform::kits
