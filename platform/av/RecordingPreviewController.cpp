#include "platform/av/RecordingPreviewController.h"

#include "platform/av/PhotoLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"

namespace platform::av {

bool RecordingPreviewController::choose(const std::string& choice) {
    if (choice != saveTitle || saving_) {
        return false;
    }
    saving_ = true;
    const auto weak = platform::weakFrom(*this);
    PhotoLibrary::shared().requestAuthorization([weak, movie = movie_](PhotoAuthorizationStatus status) {
        RunLoop::main().post([weak, movie, status] {
            const auto self = weak.lock();
            if (self == nullptr) {
                return;
            }
            if (status != PhotoAuthorizationStatus::authorized) {
                consoleLine("The recording was not saved: the app may not add to the photos.");
                self->saved(false);
                return;
            }
            PhotoLibrary::shared().saveVideo(movie, [weak](Result<std::filesystem::path> file) {
                if (!file) {
                    consoleLine("The recording was not saved: " + file.error());
                }
                if (const auto preview = weak.lock()) {
                    preview->saved(file.ok());
                }
            });
        });
    });
    return true;
}

void RecordingPreviewController::saved(bool inCameraRoll) {
    saving_ = false;
    const auto delegate = previewControllerDelegate.lock();
    if (delegate == nullptr) {
        return;
    }
    if (inCameraRoll) {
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
