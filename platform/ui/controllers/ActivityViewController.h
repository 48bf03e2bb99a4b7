#pragma once

#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ChoiceSheetController.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::ui {

using ActivityItem = std::variant<std::string, Url, graphics::Image>;
using ActivityType = std::string;

namespace activityType {
inline const ActivityType saveToCameraRoll = "saveToCameraRoll";
inline const ActivityType copyToPasteboard = "copyToPasteboard";
inline const ActivityType mail = "mail";
inline const ActivityType message = "message";
inline const ActivityType print = "print";
} // namespace activityType

// The share sheet: the items to share and one button per activity that is not excluded.
// Choosing an activity takes the sheet away and reports it to the completion. "Save Image" puts
// the pictures among the items into the installed camera roll and is completed when every one
// is saved; the other activities send nothing anywhere and are reported completed. "Cancel"
// reports no activity, not completed.
class ActivityViewController : public ChoiceSheetController {
public:
    using Completion = std::function<void(const std::optional<ActivityType>& activity, bool completed)>;
    // Saves one picture and then says, on the main thread, whether it was saved.
    using ImageSaver = std::function<void(graphics::Image image, std::function<void(bool saved)> done)>;

    // The camera roll belongs to the audio-visual layer above this one, so the program installs
    // its saver at start-up; without one "Save Image" saves nothing and is not completed. Main
    // thread only; an empty saver takes it away (tests).
    static void installImageSaver(ImageSaver saver);

    explicit ActivityViewController(std::vector<ActivityItem> items) : items_(std::move(items)) {}

    const std::vector<ActivityItem>& items() const { return items_; }
    const std::vector<ActivityType>& excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(std::vector<ActivityType> types) { excluded_ = std::move(types); }
    // The activities offered, in the order of their buttons.
    std::vector<ActivityType> activityTypes() const;
    // The button's title: "Save Image" for saveToCameraRoll, …
    static std::string titleOf(const ActivityType& type);

    void setCompletionWithItemsHandler(Completion completion) { completion_ = std::move(completion); }
    // What was chosen once the sheet has been answered.
    const std::optional<ActivityType>& chosenActivity() const { return chosen_; }

protected:
    std::vector<std::string> choices() const override;
    bool choose(const std::string& choice) override;
    void cancel() override { finish(std::nullopt); }

private:
    void finish(std::optional<ActivityType> activity);
    // Saves the pictures from `next` on, then reports the activity.
    void saveImages(std::size_t next);
    void report(const std::optional<ActivityType>& activity, bool completed);

    std::vector<ActivityItem> items_;
    std::vector<ActivityType> excluded_;
    Completion completion_;
    std::optional<ActivityType> chosen_;
};

} // namespace platform::ui
