#include "platform/av/CaptureDevice.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/EnumTexts.h"
#include "platform/core/ProcessState.h"

#include <algorithm>

namespace platform::av {
namespace {

constexpr EnumText<CaptureAuthorizationStatus> authorizationNames[] = {
    {CaptureAuthorizationStatus::notDetermined, "not-determined"},
    {CaptureAuthorizationStatus::restricted, "restricted"},
    {CaptureAuthorizationStatus::denied, "denied"},
    {CaptureAuthorizationStatus::authorized, "authorized"},
};

std::vector<CaptureDevice> devicesFromText(std::string_view text) {
    std::vector<CaptureDevice> devices;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        if (word == "back" || word == "front") {
            devices.push_back({"camera-" + std::string(word),
                               word == "back" ? CaptureDevicePosition::back : CaptureDevicePosition::front});
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return devices;
}

} // namespace

std::optional<CaptureAuthorizationStatus> captureAuthorizationStatusFromText(std::string_view text) {
    return valueOf(authorizationNames, text);
}

CameraServices& CameraServices::shared() {
    return ProcessState::current().member<CameraServices>([] { return new CameraServices; });
}

std::vector<CaptureDevice> CameraServices::videoDevices() const {
    return devices_ ? *devices_ : devicesFromText(Settings::shared().value(devicesSetting));
}

void CameraServices::setVideoDevices(std::vector<CaptureDevice> devices) {
    devices_ = std::move(devices);
}

std::optional<CaptureDevice> CameraServices::defaultVideoDevice() const {
    const auto devices = videoDevices();
    if (devices.empty()) {
        return std::nullopt;
    }
    return devices.front();
}

CaptureAuthorizationStatus CameraServices::authorizationStatus() const {
    if (status_) {
        return *status_;
    }
    return captureAuthorizationStatusFromText(Settings::shared().value(authorizationSetting))
        .value_or(CaptureAuthorizationStatus::notDetermined);
}

void CameraServices::setAuthorizationStatus(CaptureAuthorizationStatus status) {
    status_ = status;
}

void CameraServices::setPermissionAnswer(bool allow) {
    answer_ = allow;
}

void CameraServices::requestAccess(std::function<void(bool granted)> completion) {
    ++requestCount_;
    if (authorizationStatus() == CaptureAuthorizationStatus::notDetermined) {
        const bool allow = answer_.value_or(Settings::shared().value(permissionAnswerSetting) != "deny");
        status_ = allow ? CaptureAuthorizationStatus::authorized : CaptureAuthorizationStatus::denied;
    }
    const bool granted = authorizationStatus() == CaptureAuthorizationStatus::authorized;
    BackgroundQueue::global().async([completion = std::move(completion), granted] { completion(granted); });
}

void CameraServices::reset() {
    devices_.reset();
    status_.reset();
    answer_.reset();
    requestCount_ = 0;
}

Result<CaptureDeviceInput> CaptureDeviceInput::make(const CaptureDevice& device) {
    const auto devices = CameraServices::shared().videoDevices();
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
        return Error{"The camera is not connected."};
    }
    return CaptureDeviceInput{device};
}

} // namespace platform::av
