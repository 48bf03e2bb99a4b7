#pragma once

#include "platform/core/Result.h"
#include "platform/ui/controllers/ChoiceSheetController.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace platform::av {

class RecordingPreviewController;

// Hears how the person left a recording's preview.
class RecordingPreviewControllerDelegate {
public:
    // The preview is done with; its presenter takes it away.
    virtual void previewControllerDidFinish(RecordingPreviewController&) {}
    // The activities the movie went to ("saveToCameraRoll" once it is in the camera roll).
    virtual void previewControllerDidFinishWithActivityTypes(RecordingPreviewController&,
                                                             const std::set<std::string>& /*activityTypes*/) {
    }

protected:
    ~RecordingPreviewControllerDelegate() = default;
};

// The preview of a finished screen recording, handed out by the screen recorder: "Save Video"
// puts the movie into the camera roll (asking for access to the photos first; a movie that
// could not be put there is told in an alert), "Cancel" leaves it. The movie stays where the recorder wrote
// it until the recorder discards it.
class RecordingPreviewController : public platform::ui::ChoiceSheetController {
public:
    static constexpr std::string_view saveTitle = "Save Video";
    static constexpr std::string_view saveActivity = "saveToCameraRoll";
    // The alert that tells a person the movie could not be put into the camera roll.
    static constexpr std::string_view notSavedTitle = "Video Not Saved";

    explicit RecordingPreviewController(std::filesystem::path movie) : movie_(std::move(movie)) {}

    const std::filesystem::path& movie() const { return movie_; }
    std::weak_ptr<RecordingPreviewControllerDelegate> previewControllerDelegate;

protected:
    std::vector<std::string> choices() const override { return {std::string(saveTitle)}; }
    bool choose(const std::string& choice) override;
    void cancel() override;

private:
    // In the camera roll, or why not.
    void saved(const Result<void>& stored);

    std::filesystem::path movie_;
    bool saving_ = false;
};

} // namespace platform::av
