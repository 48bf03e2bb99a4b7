/*
 * Feeds the image picker from a capture session on one camera. Starting a capture picks the
 * device, wraps it in a session input and hands out an object whose preview and pictures both come
 * from that session; destroying the object stops the session. Without access the object is handed
 * out all the same, and the session starts on the main loop once access is granted.
 */
#include "platform/av/PickerCamera.h"

#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureSession.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <optional>

namespace platform::av {
namespace {

// The picker starts on the back camera, as the platform's does.
std::optional<CaptureDevice> pickerDevice() {
    const auto devices = CameraServices::shared().videoDevices();
    const auto back = std::ranges::find(devices, CaptureDevicePosition::back, &CaptureDevice::position);
    if (back != devices.end()) {
        return *back;
    }
    // Without a back camera the first one listed is used.
    return devices.empty() ? std::nullopt : std::optional(devices.front());
}

class SessionCapture final : public ui::ImagePickerCamera::Capture {
public:
    explicit SessionCapture(std::shared_ptr<CaptureSession> session)
        : session_(std::move(session)), preview_(CaptureVideoPreviewLayer::make(session_)) {}
    ~SessionCapture() override { session_->stopRunning(); }
    SessionCapture(const SessionCapture&) = delete;
    SessionCapture& operator=(const SessionCapture&) = delete;

    std::shared_ptr<ui::Layer> previewLayer() const override { return preview_; }

    Result<graphics::Image> takePicture() const override {
        // Returns the newest picture the session holds. Until one has come, the error tells a
        // running session from one not started, such as while the access question is open.
        if (const auto& picture = session_->latestPicture()) {
            return *picture;
        }
        return Error{session_->isRunning() ? "The camera has given no picture."
                                           : "The camera is not running."};
    }

private:
    // Must stay declared before preview_, whose initializer reads it: members are initialized in
    // the order of their declaration.
    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<CaptureVideoPreviewLayer> preview_;
};

} // namespace

bool PickerCamera::isAvailable() const {
    const auto status = CameraServices::shared().authorizationStatus();
    // An undetermined access counts as available, since startCapture() can still ask for it.
    return pickerDevice().has_value() && status != CaptureAuthorizationStatus::denied &&
           status != CaptureAuthorizationStatus::restricted;
}

std::unique_ptr<ui::ImagePickerCamera::Capture> PickerCamera::startCapture() {
    const auto device = pickerDevice();
    auto input = device ? CaptureDeviceInput::make(*device)
                        : Result<CaptureDeviceInput>(Error{"The device has no camera."});
    if (!input) {
        consoleLine("The image picker's camera cannot start: " + input.error().message());
        return nullptr;
    }
    auto session = std::make_shared<CaptureSession>();
    session->addInput(std::move(input).value());
    auto& cameras = CameraServices::shared();
    if (cameras.authorizationStatus() == CaptureAuthorizationStatus::authorized) {
        session->startRunning();
    } else {
        // The weak pointer keeps a waiting question from holding the session alive; if the session
        // is gone when the answer comes, nothing starts.
        cameras.requestAccess([weak = std::weak_ptr(session)](bool granted) {
            RunLoop::main().post([weak, granted] {
                const auto waiting = weak.lock();
                if (!waiting) {
                    return;
                }
                if (granted) {
                    waiting->startRunning();
                } else {
                    consoleLine("The image picker's camera may not be used: access was refused.");
                }
            });
        });
    }
    return std::make_unique<SessionCapture>(std::move(session));
}

} // namespace platform::av
