/*
 * Takes a finished recording from the save choice to the camera roll and tells the delegate how it
 * ended. The choice asks for access, returns to the main loop and then saves the movie; a refusal
 * and the save's result both end in saved(), which allows a new try. The callbacks hold the
 * controller weakly, so a preview that is gone gets no report.
 */
#include "platform/av/RecordingPreviewController.h"

#include "platform/av/PhotoLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/AlertView.h"

namespace platform::av {

bool RecordingPreviewController::choose(const std::string& choice) {
    // A second choice during a save is turned down, so the movie is not stored twice.
    if (choice != saveTitle || saving_) {
        return false;
    }
    saving_ = true;
    const auto weak = platform::weakFrom(*this);
    PhotoLibrary::shared().requestAuthorization([weak, movie = movie_](PhotoAuthorizationStatus status) {
        // The access answer arrives on a background thread, while saved() shows an alert and calls
        // the delegate, which belongs on the main loop.
        RunLoop::main().post([weak, movie, status] {
            const auto self = weak.lock();
            if (self == nullptr) {
                return;
            }
            if (status != PhotoAuthorizationStatus::authorized) {
                self->saved(Error{"the app may not add to the photos."});
                return;
            }
            PhotoLibrary::shared().saveVideo(movie, [weak](Result<std::filesystem::path> file) {
                if (const auto preview = weak.lock()) {
                    preview->saved(file ? Result<void>() : Result<void>(std::move(file).error()));
                }
            });
        });
    });
    return true;
}

void RecordingPreviewController::saved(const Result<void>& stored) {
    saving_ = false;
    if (!stored) {
        // The preview closes; the person is told that the movie is not in the camera roll.
        consoleLine("The recording was not saved: " + stored.error().message());
        auto alert = std::make_shared<ui::AlertView>();
        alert->setTitle(std::string(notSavedTitle));
        alert->setMessage("The recording was not saved: " + stored.error().message());
        alert->addButton("OK");
        alert->show();
    }
    const auto delegate = previewControllerDelegate.lock();
    if (delegate == nullptr) {
        return;
    }
    // Only a stored movie names an activity; after a failure the delegate hears the same plain
    // finish as after a cancel.
    if (stored) {
        delegate->previewControllerDidFinishWithActivityTypes(*this, {std::string(saveActivity)});
    } else {
        delegate->previewControllerDidFinish(*this);
    }
}

void RecordingPreviewController::cancel() {
    if (const auto delegate = previewControllerDelegate.lock()) {
        delegate->previewControllerDidFinish(*this);
    }
}

} // namespace platform::av
