#pragma once

#include "platform/core/Result.h"
#include "platform/core/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::av {

enum class CaptureDevicePosition { back, front };

// One camera of the device.
struct CaptureDevice {
    std::string uniqueId;
    CaptureDevicePosition position = CaptureDevicePosition::back;

    bool operator==(const CaptureDevice&) const = default;
};

enum class CaptureAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The device's cameras and the app's permission to use them. Each starts from a setting and
// a test may change it:
//   "camera.devices"            the cameras in the platform's order, "back", "front" or both
//                               joined by ',' ("back,front" by default); "" for none
//   "camera.authorization"      "not-determined" (default), "restricted", "denied" or
//                               "authorized"
//   "camera.permission-answer"  how the user answers the question: "allow" (default) or "deny"
//   "camera.video-file"         a movie whose pictures the cameras see, over and over; by
//                               default they see a moving test pattern
// Main thread only, except where said.
class CameraServices {
public:
    static constexpr Setting devicesSetting{"camera.devices", "back,front"};
    static constexpr Setting authorizationSetting{"camera.authorization", "not-determined"};
    static constexpr Setting permissionAnswerSetting{"camera.permission-answer", "allow"};
    static constexpr Setting videoFileSetting{"camera.video-file", ""};

    static CameraServices& shared();

    std::vector<CaptureDevice> videoDevices() const;
    void setVideoDevices(std::vector<CaptureDevice> devices);
    // The first camera listed.
    std::optional<CaptureDevice> defaultVideoDevice() const;

    CaptureAuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(CaptureAuthorizationStatus status);
    void setPermissionAnswer(bool allow);
    int accessRequestCount() const { return requestCount_; }

    // Asks for access; the first question is answered by the user, later ones from the stored
    // choice. The completion runs on a background thread, as the platform's does.
    void requestAccess(std::function<void(bool granted)> completion);

    // Back to the settings' values (tests).
    void reset();

private:
    CameraServices() = default;

    std::optional<std::vector<CaptureDevice>> devices_;
    std::optional<CaptureAuthorizationStatus> status_;
    std::optional<bool> answer_;
    int requestCount_ = 0;
};

// The input of a capture session from one camera.
struct CaptureDeviceInput {
    CaptureDevice device;

    // Refused when the camera is no longer connected.
    static Result<CaptureDeviceInput> make(const CaptureDevice& device);
};

std::optional<CaptureAuthorizationStatus> captureAuthorizationStatusFromText(std::string_view text);

} // namespace platform::av
