#pragma once

#include "platform/core/Object.h"
#include "platform/core/Settings.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class ProcessState;
}

namespace platform::kits {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

struct Location {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    // Metres around the position within which the device is; 0 when nothing says.
    double horizontalAccuracy = 0;

    bool operator==(const Location&) const = default;
};

class LocationManager;
class DesktopLocationSource;
enum class LocationServiceFailure;

// Why no fix comes: none can be had now, or the user or the system refused.
enum class LocationError { locationUnknown, denied };

class LocationManagerDelegate {
public:
    virtual void didUpdateLocations(LocationManager& /*manager*/,
                                    const std::vector<Location>& /*locations*/) {}
    virtual void didChangeAuthorization(LocationManager& /*manager*/, AuthorizationStatus /*status*/) {}
    virtual void didFailWithError(LocationManager& /*manager*/, LocationError /*error*/) {}

protected:
    ~LocationManagerDelegate() = default;
};

// The device's location service: whether it is switched on, the app's authorisation, the fix
// the device holds and how the user answers the permission question. Each starts from a
// setting and a test may change it:
//   "location.services"          "on" (default) or "off"
//   "location.authorization"     "not-determined" (default), "restricted", "denied",
//                                "always" or "when-in-use"
//   "location.fix"               "LATITUDE,LONGITUDE[,ALTITUDE]" in degrees and metres; none
//                                by default
//   "location.permission-answer" "allow" (default), "deny", or "none": the question stays
//                                open until a test answers it
//   "location.fixes"             fixes over time, "SECONDS:LATITUDE,LONGITUDE;…": each
//                                becomes the device's fix that many seconds after
//                                playScriptedFixes(), as a person walking about would
//   "location.service"           "geoclue" (default) or "none": where neither of the two
//                                above nor a test gives a fix, the device's fix is what the
//                                desktop's location service reports, asked only while an
//                                authorised manager updates, as accurately and as often as the
//                                updating managers ask; its refusal denies the app, and no
//                                service is a failure to locate
// A change of authorisation reaches the delegate of every live manager on the main run loop;
// a new fix reaches the managers that are updating. Main thread only.
class LocationServices {
public:
    static constexpr Setting servicesSetting{"location.services", "on"};
    static constexpr Setting authorizationSetting{"location.authorization", "not-determined"};
    static constexpr Setting fixSetting{"location.fix", ""};
    static constexpr Setting permissionAnswerSetting{"location.permission-answer", "allow"};
    static constexpr Setting fixesSetting{"location.fixes", ""};
    static constexpr Setting serviceSetting{"location.service", "geoclue"};

    static LocationServices& shared();

    bool servicesEnabled() const;
    void setServicesEnabled(bool enabled);

    AuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(AuthorizationStatus status);

    std::optional<Location> fix() const;
    // Updating managers hear of the new fix as far as their distance filter lets them.
    void setFix(std::optional<Location> fix);
    // Schedules the fixes of the "location.fixes" setting on the main run loop's clock.
    void playScriptedFixes();

    // Nothing: the question stays open. True allows when in use.
    std::optional<bool> permissionAnswer() const;
    void setPermissionAnswer(std::optional<bool> allow);

    bool isPermissionQuestionOpen() const { return questionOpen_; }
    int permissionQuestionCount() const { return questionCount_; }
    // Answers the open question as the user would; nothing happens when none is open.
    void answerPermissionQuestion(bool allow);
    // The authorisation that an allowing answer gives.
    AuthorizationStatus requestedAuthorization() const { return requestedStatus_; }

    // Back to the settings' values (tests).
    void reset();

private:
    friend class LocationManager;

    LocationServices();
    ~LocationServices();
    // Made and ended by the process state.
    friend class platform::ProcessState;
    void askPermission(AuthorizationStatus whenAllowed);
    void track(std::weak_ptr<LocationManager> manager);
    void reportAuthorizationChange();
    void reportFix();
    // Whether the device's fix is the desktop's location service's to give.
    bool fixIsTheDesktopServices() const;
    // Asks the desktop's location service as the updating managers want, or stops asking.
    void updateDesktopRequest();
    void desktopServiceFailed(LocationServiceFailure failure);

    std::optional<bool> servicesEnabled_;
    std::optional<AuthorizationStatus> status_;
    std::optional<std::optional<Location>> fix_;
    std::optional<std::optional<bool>> answer_;
    bool questionOpen_ = false;
    int questionCount_ = 0;
    AuthorizationStatus requestedStatus_ = AuthorizationStatus::authorizedWhenInUse;
    std::vector<std::weak_ptr<LocationManager>> managers_;
    std::unique_ptr<DesktopLocationSource> desktop_;
    std::optional<Location> desktopFix_;
};

// The platform's location manager. It holds the device's fix only while the app may use
// location. While it is updating, its delegate hears of the fix when updates start and of
// every later fix that lies more than the distance filter from the last one reported.
// Made with std::make_shared.
class LocationManager : public platform::Object, public std::enable_shared_from_this<LocationManager> {
public:
    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    // From then on the manager hears of authorisation changes.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    // The last known location: the device's fix when location services are on and the app is
    // authorised, else nothing.
    std::optional<Location> location() const;

    // Shows the permission question when services are on and the status is not determined;
    // otherwise does nothing, as the platform does.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Metres; none reports every fix.
    std::optional<double> distanceFilter;
    // Metres; the stand-in's fixes are as good as the device's, whatever is asked.
    double desiredAccuracy = bestAccuracy;
    static constexpr double bestAccuracy = -1;

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

private:
    friend class LocationServices;
    // Tells the delegate of the current fix when the filter lets it through.
    void deliverFix();

    std::weak_ptr<LocationManagerDelegate> delegate_;
    bool updating_ = false;
    std::optional<Location> lastDelivered_;
};

// "not-determined" and the other texts of the authorisation setting.
std::optional<AuthorizationStatus> authorizationStatusFromText(std::string_view text);

} // namespace platform::kits
