/*
 * Shows a live camera preview in a view, or a tappable hint when access is refused. Creation picks
 * a camera and asks for permission; the answer, handed over to the main thread, either builds the
 * capture session and preview layer or adds the hint. From then on, moving in and out of a window
 * starts and stops the session. Answer and window may come in either order, so both paths check
 * for the other.
 */
#include "builder/elements/FacetimeView.h"

#include "platform/av/CaptureSession.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/views/Label.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {
namespace {

// Every other orientation, lying flat included, is treated as portrait by the preview.
bool isLandscape(platform::ui::DeviceOrientation orientation) {
    return orientation == platform::ui::DeviceOrientation::LandscapeLeft ||
           orientation == platform::ui::DeviceOrientation::LandscapeRight;
}

} // namespace

// The permission request calls weak_from_this, which works only once a shared_ptr owns the view,
// so this setup is done here and not in a constructor. The camera is selected first because the
// session reads that choice when the answer arrives.
std::shared_ptr<FacetimeView> FacetimeView::make(const platform::graphics::Rect& frame, bool showRearCamera) {
    auto view = std::make_shared<FacetimeView>(frame);
    view->showRearCamera = showRearCamera;
    view->setBackgroundColor(platform::graphics::colors::clear);
    view->selectCamera(showRearCamera);
    view->requestCameraPermission();
    return view;
}

void FacetimeView::selectCamera(bool rear) {
    const auto wanted =
        rear ? platform::av::CaptureDevicePosition::back : platform::av::CaptureDevicePosition::front;
    for (const auto& camera : platform::av::CameraServices::shared().videoDevices()) {
        if (camera.position == wanted) {
            // The first camera at the wanted position wins, and despite its name the field also
            // holds a rear one. Without a match it stays as it was, and an empty one ends the
            // session setup early.
            frontCamera = camera;
            return;
        }
    }
}

void FacetimeView::requestCameraPermission() {
    // A weak reference lets the view go away while the question is still open; the answer is then
    // dropped. It points to the base class, hence the cast back after locking.
    const std::weak_ptr<View> weakSelf = weak_from_this();
    platform::av::CameraServices::shared().requestAccess([weakSelf](bool granted) {
        // The answer comes on a platform thread; the view is changed on the main thread only.
        platform::RunLoop::main().post([weakSelf, granted] {
            if (const auto self = std::static_pointer_cast<FacetimeView>(weakSelf.lock())) {
                self->cameraAccessAnswered(granted);
            }
        });
    });
}

void FacetimeView::cameraAccessAnswered(bool granted) {
    if (granted) {
        startCameraSession();
        return;
    }
    layer().setBorderWidth(0.3);
    layer().setBorderColor(platform::graphics::colors::lightGray);
    auto hint = std::make_shared<platform::ui::Label>(bounds());
    hint->setText(blockedHint);
    hint->setTextAlignment(platform::ui::TextAlignment::center);
    addSubview(hint);
    // The view holds the recognizer, so a strong reference in its handler would keep the view
    // alive for good.
    const std::weak_ptr<View> weakSelf = weak_from_this();
    addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>([weakSelf](auto&) {
        if (const auto self = std::static_pointer_cast<FacetimeView>(weakSelf.lock())) {
            self->displayCameraNeededAlert();
        }
    }));
}

void FacetimeView::startCameraSession() {
    session = std::make_shared<platform::av::CaptureSession>();
    device = platform::av::CameraServices::shared().defaultVideoDevice();
    // Without a camera the session exists but has no input, and didMoveToWindow leaves such a
    // session alone.
    if (!frontCamera) {
        return;
    }
    auto made = platform::av::CaptureDeviceInput::make(*frontCamera);
    if (!made) {
        // Clearing the input keeps didMoveToWindow from starting a session whose camera could not
        // be opened.
        input.reset();
        platform::consoleLine(made.error().message());
        return;
    }
    input = *made;
    if (!session->canAddInput(*input)) {
        return;
    }
    session->addInput(*input);
    prevLayer = platform::av::CaptureVideoPreviewLayer::make(session);
    prevLayer->setVideoGravity(platform::av::VideoGravity::resizeAspectFill);
    // The orientation is read once, at this point. Both landscape directions map to
    // landscapeRight.
    prevLayer->setOrientation(isLandscape(platform::ui::Device::current().orientation())
                                  ? platform::av::CaptureVideoOrientation::landscapeRight
                                  : platform::av::CaptureVideoOrientation::portrait);
    prevLayer->setFrame(bounds());
    layer().addSublayer(prevLayer);
    // If the view is already in a window, didMoveToWindow has run before there was a session, so
    // the start must happen here. Otherwise that method starts it once the view gets a window.
    if (window() != nullptr) {
        session->startRunning();
    }
}

void FacetimeView::displayCameraNeededAlert() {
    // The delegate hears of the alert before it is built, and also when no current screen is there
    // to present it.
    if (const auto listener = delegate.lock()) {
        listener->willDisplayCameraNeededAlert();
    }
    auto alert = std::make_shared<platform::ui::AlertController>("Enable Camera", "Go to Settings?",
                                                                 platform::ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<platform::ui::AlertAction>(
        "Settings", platform::ui::AlertActionStyle::Default, [](platform::ui::AlertAction&) {
            auto& application = platform::ui::Application::shared();
            const auto settings = platform::ui::Application::openSettingsURL();
            if (application.canOpenURL(settings)) {
                application.open(settings);
            }
        }));
    alert->addAction(
        std::make_shared<platform::ui::AlertAction>("Cancel", platform::ui::AlertActionStyle::Default));
    if (const auto screen = VelkApplication::shared()->currentScreen) {
        screen->present(alert, true);
    }
}

// The camera runs only while it can be seen.
void FacetimeView::didMoveToWindow() {
    View::didMoveToWindow();
    // The view can enter a window before the permission is answered, or after it was refused;
    // there is nothing to start or stop then.
    if (!session || !input) {
        return;
    }
    if (window() != nullptr) {
        session->startRunning();
    } else {
        session->stopRunning();
    }
}

} // namespace harrowmere
