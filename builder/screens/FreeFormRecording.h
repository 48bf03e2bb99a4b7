#pragma once

#include "platform/av/RecordingPreviewController.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <set>
#include <string>

namespace harrowmere {

// A free-form screen's recording of itself: it asks before it starts, and stopping offers to
// discard or view the movie, whose preview reports here. It acts only while its screen lives.
class FreeFormRecording final : public platform::av::RecordingPreviewControllerDelegate,
                          public std::enable_shared_from_this<FreeFormRecording> {
public:
    // The screen that presents the recording's questions and its preview.
    void attach(const std::shared_ptr<platform::ui::ViewController>& screen) { screen_ = screen; }

    // Starts recording after asking, or stops it; nothing where the device cannot record.
    void toggle();

    // The recording's preview: saved to the camera roll, "Saved To Camera Roll" says so, and its
    // "OK" discards the recorder's copy.
    void previewControllerDidFinish(platform::av::RecordingPreviewController& preview) override;
    void previewControllerDidFinishWithActivityTypes(platform::av::RecordingPreviewController& preview,
                                                     const std::set<std::string>& activityTypes) override;

private:
    void start();
    void stop();
    void offerPreview(const std::shared_ptr<platform::av::RecordingPreviewController>& preview);

    std::weak_ptr<platform::ui::ViewController> screen_;
};

} // namespace harrowmere
