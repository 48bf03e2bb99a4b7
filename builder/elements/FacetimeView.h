#pragma once

#include "platform/av/CaptureDevice.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::av {
class CaptureSession;
class CaptureVideoPreviewLayer;
} // namespace platform::av

namespace harrowmere {

// Hears that the camera view is about to ask the user to allow the camera in the settings.
class FacetimeViewProtocol {
public:
    virtual void willDisplayCameraNeededAlert() = 0;

protected:
    ~FacetimeViewProtocol() = default;
};

// The live camera element: what the front or rear camera sees, filling the element. It asks
// for camera access when made; granted, it runs a capture session while it is in a window
// (leaving the window stops the camera, coming back starts it again); refused, it shows a hint
// whose tap leads to the application's settings. Made with make().
class FacetimeView : public platform::ui::View {
public:
    static std::shared_ptr<FacetimeView> make(const platform::graphics::Rect& frame,
                                              bool showRearCamera = false);

    std::shared_ptr<platform::av::CaptureSession> session;
    std::optional<platform::av::CaptureDevice> device;
    std::optional<platform::av::CaptureDeviceInput> input;
    std::shared_ptr<platform::av::CaptureVideoPreviewLayer> prevLayer;
    bool showRearCamera = false;
    // The side asked for; none when the device has no camera there.
    std::optional<platform::av::CaptureDevice> frontCamera;
    std::string name;
    std::weak_ptr<FacetimeViewProtocol> delegate;

    static constexpr const char* blockedHint = "Allow camera access for full fucntionality";

    void selectCamera(bool rear);
    void requestCameraPermission();
    void cameraAccessAnswered(bool granted);
    void startCameraSession();
    // The "Enable Camera" alert, on the application's current screen.
    void displayCameraNeededAlert();

    void didMoveToWindow() override;

    // Use make().
    explicit FacetimeView(const platform::graphics::Rect& frame) : View(frame) {}
};

} // namespace harrowmere
