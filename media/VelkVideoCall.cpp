/*
 * Stages a video call in which a configured movie plays as the caller and the front camera is
 * shown in a box. The end of an ad attempt leads to the camera request, then to the preview if one
 * is possible, and in each case on to loading the call's video. That video comes from a configured
 * address or from the bundle, and both ways meet in playCallVideo, which also starts the optional
 * screen recording. The stop button switches between paused and running, and leaving the screen
 * takes down the player, the camera session and the recording.
 */
#include "media/VelkVideoCall.h"

#include "foundation/ItemSettings.h"
#include "foundation/VelkAlertView.h"
#include "foundation/ViewExtensions.h"
#include "media/links/MediaAddress.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/av/PlayerLayer.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/core/Ascii.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/AlertController.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {
namespace {

namespace av = platform::av;
namespace ui = platform::ui;

// Takes the first match in the order of the device list. Without a front camera the result is
// empty, and startCameraPreview goes straight on to the video.
std::optional<av::CaptureDevice> firstFrontCamera() {
    for (const auto& device : av::CameraServices::shared().videoDevices()) {
        if (device.position == av::CaptureDevicePosition::front) {
            return device;
        }
    }
    return std::nullopt;
}

// A missing setting stretches the picture to the frame, "aspectFill" fills the frame and crops,
// and other text fits the whole picture inside. The comparison is exact, so "AspectFill" counts as
// other text.
av::VideoGravity gravityOf(const std::optional<std::string>& scale) {
    if (!scale) {
        return av::VideoGravity::resize;
    }
    return *scale == "aspectFill" ? av::VideoGravity::resizeAspectFill : av::VideoGravity::resizeAspect;
}

// Leaving the call drops a recording under way.
void dropScreenRecording() {
    auto& recorder = av::ScreenRecorder::shared();
    if (recorder.isRecording()) {
        // The discard waits for the stop to finish and is done whatever result the stop reports.
        recorder.stopRecording([](auto) { av::ScreenRecorder::shared().discardRecording(); });
    }
}

} // namespace

// The show rate is read once, at construction, and viewDidDisappear writes this value back. A
// change made after construction is therefore undone on leaving.
VelkVideoCall::VelkVideoCall()
    : session(std::make_shared<av::CaptureSession>()), frontCamera(firstFrontCamera()),
      previousInterstitialRate(AdSettings::shared().interstitialShowRate) {}

std::shared_ptr<VelkVideoCall> VelkVideoCall::self() {
    return platform::sharedFrom(*this);
}

// Tests only that the key is there. Whether its text makes a usable address is decided in
// loadCallVideo.
bool VelkVideoCall::loadVideoFromURL() const {
    return itemHasKey(*screenData(), "videoURL");
}

std::string VelkVideoCall::localVideo() const {
    return itemText(*screenData(), "videoName").value_or("");
}

void VelkVideoCall::viewDidLoad() {
    VelkViewController::viewDidLoad();
    setDelegate(self());
    // The cast checks that the layout's first object really is the call's view. Layout, preview
    // and playback use videoView without a null check, so a wrong layout has to stop here.
    videoView = std::dynamic_pointer_cast<VelkVideoCallView>(getViewWithAClass(VelkVideoCallView::nibName));
    if (!videoView) {
        platform::fatalError(std::string("the layout ") + VelkVideoCallView::nibName +
                             " does not start with the call's view");
    }
    videoView->delegate = self();
    if (const auto spinner = videoView->activityIndicator.lock()) {
        spinner->startAnimating();
    }
    view()->addSubview(videoView);
}

void VelkVideoCall::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // The frame is set in the first layout pass only; later passes leave it as it is.
    if (!laidOutSubviews) {
        videoView->setFrame({0, 0, view()->frame().width(), screenHeight()});
        laidOutSubviews = true;
    }
}

// Success means that an ad is now on screen, so the call waits for interstitialDidDismissScreen.
// Only a failed attempt begins it from here.
void VelkVideoCall::triedToDisplayInterstitialWithSuccess(bool success) {
    if (!success) {
        requestCameraAccess();
    }
}

void VelkVideoCall::interstitialDidDismissScreen() {
    requestCameraAccess();
}

// The call begins once, whichever ad attempt of the screen ends first.
void VelkVideoCall::requestCameraAccess() {
    // The exchange returns the old value while setting the flag: the first call gets false and
    // goes on, a second gets true and returns. Without it a later ad would add a second camera
    // input and player.
    if (std::exchange(callBegun_, true)) {
        return;
    }
    // The answer is moved to the main loop because it leads to work on views and layers. A refusal
    // still plays the caller's video, just without the camera box being filled.
    av::CameraServices::shared().requestAccess([weak = std::weak_ptr(self())](bool granted) {
        platform::RunLoop::main().post([weak, granted] {
            if (const auto screen = weak.lock()) {
                if (granted) {
                    screen->startCameraPreview();
                } else {
                    screen->loadCallVideo();
                }
            }
        });
    });
}

// Each way out of this method ends in loadCallVideo, so a camera that is absent, cannot be opened
// or is not accepted costs the preview but not the call. A new early return has to keep to this.
void VelkVideoCall::startCameraPreview() {
    if (!frontCamera) {
        platform::consoleLine("The front camera is not available.");
        loadCallVideo();
        return;
    }
    auto input = av::CaptureDeviceInput::make(*frontCamera);
    if (!input) {
        platform::consoleLine(input.error().message());
        loadCallVideo();
        return;
    }
    if (!session->canAddInput(*input)) {
        loadCallVideo();
        return;
    }
    // The input moves into the session here and must not be used afterwards. It is added before
    // the preview layer is made and before the session starts.
    session->addInput(std::move(input).value());
    previewLayer = av::CaptureVideoPreviewLayer::make(session);
    previewLayer->setVideoGravity(av::VideoGravity::resizeAspect);
    previewLayer->setOrientation(av::CaptureVideoOrientation::portrait);
    if (const auto camera = videoView->cameraView.lock()) {
        previewLayer->setFrame(camera->bounds());
    }
    // The layer is attached in a later turn of the main loop, by which time the screen or its
    // camera box may be gone; both are looked up again through weak references.
    platform::RunLoop::main().post([weak = std::weak_ptr(self())] {
        const auto screen = weak.lock();
        const auto camera = screen ? screen->videoView->cameraView.lock() : nullptr;
        if (camera) {
            camera->layer().addSublayer(screen->previewLayer);
        }
    });
    session->startRunning();
    loadCallVideo();
}

// The "videoURL" key decides the source by its presence alone. If its text cannot be turned into
// an address, the method returns and does not fall back to the bundle movie.
void VelkVideoCall::loadCallVideo() {
    if (loadVideoFromURL()) {
        const auto text = itemText(*screenData(), "videoURL");
        // Encoding lets configured text with characters not allowed in an address still parse; a
        // space, for instance, becomes %20.
        const auto encoded =
            text ? platform::addingPercentEncoding(*text, platform::AllowedCharacters::urlQueryAllowed())
                 : std::nullopt;
        const auto address = encoded ? platform::Url::fromString(*encoded) : std::nullopt;
        if (!address) {
            return;
        }
        // The lookup answers through a callback, so the screen may have been released by then; the
        // weak reference turns a late answer into a no-op.
        YouTubeDownloader::getDirectLink(*address,
                                         [weak = std::weak_ptr(self())](std::optional<platform::Url> link) {
                                             const auto screen = weak.lock();
                                             if (screen && link) {
                                                 screen->playCallVideo(*link);
                                             }
                                         });
        return;
    }
    const auto movie = platform::Bundle::main().configuredFile(localVideo(), "mp4");
    if (!movie) {
        platform::consoleLine(localVideo() + " does not exist in the project");
        return;
    }
    videoURL = platform::Url::fileUrl(*movie);
    playCallVideo(*videoURL);
}

void VelkVideoCall::playCallVideo(const platform::Url& address) {
    // Both sources pass this check before a player is made. The spinner and label are removed only
    // after it, so a rejected address leaves the screen in its loading state.
    if (!isPlayableMediaAddress(address)) {
        platform::consoleLine("VelkVideoCall: " + address.absoluteString() +
                              " is no web address and no file of the application; it is not played");
        return;
    }
    if (const auto spinner = videoView->activityIndicator.lock()) {
        spinner->removeFromSuperview();
    }
    if (const auto label = videoView->loadingLabel.lock()) {
        label->removeFromSuperview();
    }
    player = std::make_shared<av::MediaPlayer>(address);
    auto layer = std::make_shared<av::PlayerLayer>();
    layer->setPlayer(player);
    layer->setVideoGravity(gravityOf(itemText(*screenData(), "videoScale")));
    if (const auto video = videoView->videoView.lock()) {
        // The layer copies the view's bounds at this moment and is not resized later in this
        // class, so the view should have been laid out before.
        layer->setFrame(video->bounds());
        video->layer().addSublayer(layer);
    }
    player->play();
    // The presence of the key switches recording on; its value is not read.
    if (itemHasKey(*screenData(), "allowRecording")) {
        startScreenRecording();
    }
}

// An unavailable recorder is passed over silently and the call goes on, while a recording that
// fails to start is reported to the user.
void VelkVideoCall::startScreenRecording() {
    auto& recorder = av::ScreenRecorder::shared();
    if (!recorder.isAvailable()) {
        return;
    }
    recorder.isMicrophoneEnabled = true;
    recorder.startRecording([](platform::Result<void> started) {
        if (!started) {
            VelkAlertView::make("Could Not Record Screen", "")->show();
        }
    });
}

// Works as a toggle despite its name. The first press pauses the video and ends the recording,
// with an offer to view it if the stop succeeds; the next press resumes the video and, where
// allowed, starts a new recording.
void VelkVideoCall::stopRecording() {
    if (!paused) {
        if (player) {
            player->pause();
        }
        av::ScreenRecorder::shared().stopRecording(
            [weak = std::weak_ptr(self())](
                platform::Result<std::shared_ptr<av::RecordingPreviewController>> preview) {
                const auto screen = weak.lock();
                if (screen && preview) {
                    screen->offerRecordingPreview(*preview);
                }
            });
        // Set at once, without waiting for the recorder's answer, so the next press already counts
        // as a resume.
        paused = true;
        return;
    }
    if (player) {
        player->play();
    }
    if (itemHasKey(*screenData(), "allowRecording")) {
        startScreenRecording();
    }
    paused = false;
}

// The View action holds the preview strongly, which keeps it alive while the user decides, but
// holds the screen weakly. The delegate is set before presenting, so that the end of the preview
// is reported here.
void VelkVideoCall::offerRecordingPreview(const std::shared_ptr<av::RecordingPreviewController>& preview) {
    preview->previewControllerDelegate = self();
    auto alert = std::make_shared<ui::AlertController>(
        "Recording", "Do you wish to discard or view your recording?", ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<ui::AlertAction>("Discard", ui::AlertActionStyle::Default, [](auto&) {
        av::ScreenRecorder::shared().discardRecording();
    }));
    alert->addAction(std::make_shared<ui::AlertAction>("View", ui::AlertActionStyle::Default,
                                                       [weak = std::weak_ptr(self()), preview](auto&) {
                                                           if (const auto screen = weak.lock()) {
                                                               screen->presentRecordingPreview(preview);
                                                           }
                                                       }));
    present(alert, true);
}

void VelkVideoCall::presentRecordingPreview(const std::shared_ptr<av::RecordingPreviewController>& preview) {
    if (VelkHelper::isIpad()) {
        // A popover needs an anchor; the empty rectangle places it at the origin of the screen's
        // view.
        preview->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        preview->popoverPresentationController().sourceView = view();
        preview->popoverPresentationController().sourceRect = {};
    } else {
        preview->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    }
    present(preview, true);
}

void VelkVideoCall::previewControllerDidFinish(av::RecordingPreviewController&) {
    dismiss(false);
}

void VelkVideoCall::previewControllerDidFinishWithActivityTypes(av::RecordingPreviewController&,
                                                                const std::set<std::string>& activityTypes) {
    // The activity name is lowercased and searched for a part, so "SaveToCameraRoll" matches
    // whatever prefix stands before it. An empty set counts as not saved.
    const bool saved = std::ranges::any_of(activityTypes, [](const std::string& type) {
        return platform::asciiLowercased(type).find("savetocameraroll") != std::string::npos;
    });
    if (!saved) {
        return;
    }
    // The preview is closed without animation before the alert is presented, because a controller
    // can present only one other at a time.
    dismiss(false);
    auto alert =
        std::make_shared<ui::AlertController>("Saved To Camera Roll", "", ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<ui::AlertAction>(
        "OK", ui::AlertActionStyle::Default, [](auto&) { av::ScreenRecorder::shared().discardRecording(); }));
    present(alert, true);
}

// Leaving stops the camera and drops a recording under way; the previous show rate is back.
void VelkVideoCall::viewDidDisappear(bool animated) {
    VelkViewController::viewDidDisappear(animated);
    if (player) {
        player->pause();
        player.reset();
    }
    if (const auto video = videoView->videoView.lock()) {
        // The list is read afresh in each round because every removal shortens it; taking the last
        // layer until none is left avoids iterating over a list that is changing.
        while (!video->layer().sublayers().empty()) {
            video->layer().sublayers().back()->removeFromSuperlayer();
        }
    }
    AdSettings::shared().interstitialShowRate = previousInterstitialRate;
    session->stopRunning();
    dropScreenRecording();
}

} // namespace harrowmere
