/*
 * Starts and stops a screen recording and leads the user through the alerts around it. toggle
 * either stops a running recording or asks whether to start one; after a stop, offerPreview lets
 * the user discard the result or view it, and the preview then reports its end to the two delegate
 * methods. The recorder is shared by the whole application, so its state is asked of it each time
 * and not kept here. Callbacks that need the screen or this object hold it weakly and do nothing
 * once it is gone, which requires this object to be owned by a shared_ptr.
 */
#include "builder/screens/FreeFormRecording.h"

#include "foundation/VelkWindow.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/core/Ascii.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertController.h"
#include "runtime/VelkHelper.h"

#include <algorithm>

namespace harrowmere {

namespace {

namespace ui = platform::ui;

// Null when there is no key window or it is not a VelkWindow; callers then skip the blinker.
std::shared_ptr<VelkWindow> keyWindow() {
    return std::dynamic_pointer_cast<VelkWindow>(ui::Application::shared().keyWindow());
}

} // namespace

void FreeFormRecording::toggle() {
    const auto screen = screen_.lock();
    auto& recorder = platform::av::ScreenRecorder::shared();
    if (screen == nullptr || !recorder.isAvailable()) {
        return;
    }
    if (recorder.isRecording()) {
        // stop only asks the recorder to finish and returns; the blinker goes at once and does not
        // wait for the preview to arrive.
        stop();
        if (const auto window = keyWindow()) {
            window->removeRecordingBlinker();
        }
        return;
    }
    auto alert =
        std::make_shared<ui::AlertController>("Start Recording", "", ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<ui::AlertAction>("Start", ui::AlertActionStyle::Default,
                                                       [weak = weak_from_this()](ui::AlertAction&) {
                                                           if (const auto live = weak.lock()) {
                                                               live->start();
                                                           }
                                                       }));
    // This action has no handler, so choosing it closes the alert and leaves the recorder
    // untouched.
    alert->addAction(std::make_shared<ui::AlertAction>("Don't Start", ui::AlertActionStyle::Cancel));
    screen->present(alert, true);
}

void FreeFormRecording::start() {
    // The question may be answered after the screen has gone; nothing is started then.
    if (screen_.expired()) {
        return;
    }
    auto& recorder = platform::av::ScreenRecorder::shared();
    // Set before the start, so that the recording takes in the microphone's sound as well.
    recorder.isMicrophoneEnabled = true;
    // Starting can fail, for instance when the user refuses permission, so the blinker waits for
    // the recorder's answer and appears only on success.
    recorder.startRecording([weak = screen_](platform::Result<void> started) {
        const auto screen = weak.lock();
        if (screen == nullptr) {
            return;
        }
        if (!started) {
            auto alert = std::make_shared<ui::AlertController>("Could Not Record Screen", "",
                                                               ui::AlertControllerStyle::Alert);
            alert->addAction(std::make_shared<ui::AlertAction>("OK", ui::AlertActionStyle::Default));
            screen->present(alert, true);
            return;
        }
        if (const auto window = keyWindow()) {
            window->displayRecordingBlinker();
        }
    });
}

void FreeFormRecording::stop() {
    platform::av::ScreenRecorder::shared().stopRecording(
        [weak = weak_from_this()](
            platform::Result<std::shared_ptr<platform::av::RecordingPreviewController>> preview) {
            const auto live = weak.lock();
            // A stop that fails, or one that ends after this object has gone, offers no preview.
            if (live && preview) {
                live->offerPreview(*preview);
            }
        });
}

void FreeFormRecording::offerPreview(
    const std::shared_ptr<platform::av::RecordingPreviewController>& preview) {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    // Set before the preview can be shown, so that its closing reaches the delegate methods below.
    preview->previewControllerDelegate =
        std::static_pointer_cast<platform::av::RecordingPreviewControllerDelegate>(shared_from_this());
    auto alert = std::make_shared<ui::AlertController>(
        "Recording", "Do you wish to discard or view your recording?", ui::AlertControllerStyle::Alert);
    alert->addAction(
        std::make_shared<ui::AlertAction>("Discard", ui::AlertActionStyle::Default, [](ui::AlertAction&) {
            platform::av::ScreenRecorder::shared().discardRecording();
        }));
    // The action holds the preview itself, which keeps it alive until the user has chosen, but
    // holds the screen only weakly.
    alert->addAction(std::make_shared<ui::AlertAction>(
        "View", ui::AlertActionStyle::Default, [weak = screen_, preview](ui::AlertAction&) {
            const auto shown = weak.lock();
            if (shown == nullptr) {
                return;
            }
            // On an iPad the preview needs a popover anchor before it is presented. The empty
            // rectangle places that anchor at the origin of the screen's view.
            if (VelkHelper::isIpad()) {
                auto& popover = preview->popoverPresentationController();
                popover.sourceView = shown->view();
                popover.sourceRect = {};
            }
            shown->present(preview, true);
        }));
    screen->present(alert, true);
}

void FreeFormRecording::previewControllerDidFinish(platform::av::RecordingPreviewController& /*preview*/) {
    if (const auto screen = screen_.lock()) {
        screen->dismiss(false);
    }
}

void FreeFormRecording::previewControllerDidFinishWithActivityTypes(
    platform::av::RecordingPreviewController& /*preview*/, const std::set<std::string>& activityTypes) {
    const auto screen = screen_.lock();
    // The type is lowercased and searched for a fragment, so
    // "com.apple.UIKit.activity.SaveToCameraRoll" matches whatever its prefix or case. One match
    // in the set is enough; for other activities this method does nothing.
    const bool saved = std::any_of(activityTypes.begin(), activityTypes.end(), [](const std::string& type) {
        return platform::asciiLowercased(type).find("savetocameraroll") != std::string::npos;
    });
    if (screen == nullptr || !saved) {
        return;
    }
    // The alert waits for the dismissal to complete, because the screen cannot present it while it
    // is still presenting the preview. The screen is looked up again, as it may have gone in the
    // meantime.
    screen->dismiss(false, [weak = screen_] {
        const auto shown = weak.lock();
        if (shown == nullptr) {
            return;
        }
        auto alert = std::make_shared<ui::AlertController>("Saved To Camera Roll", "",
                                                           ui::AlertControllerStyle::Alert);
        alert->addAction(
            std::make_shared<ui::AlertAction>("OK", ui::AlertActionStyle::Default, [](ui::AlertAction&) {
                platform::av::ScreenRecorder::shared().discardRecording();
            }));
        shown->present(alert, true);
    });
}

} // namespace harrowmere
