#pragma once

#include "platform/core/Result.h"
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

// What Copy and Mail hand on: the texts and addresses among the items, one a line, and the
// pictures.
struct SharedContent {
    std::string text;
    std::vector<graphics::Image> pictures;
};

// Where Copy and Mail send what is shared: the desktop's clipboard and mail program, which a
// window run installs. Main thread only.
class ShareDestinations {
public:
    virtual ~ShareDestinations() = default;
    // Each fails, with why, when nothing was handed on.
    virtual Result<void> copy(const SharedContent& content) = 0;
    virtual Result<void> mail(const SharedContent& content) = 0;
};

// The share sheet: the items to share and one button per activity that is not excluded: "Mail",
// "Copy" and "Save Image" (no messages and no printer here, so those activities are never
// offered). Choosing an activity takes the sheet away and reports it to the completion. "Save
// Image" puts the pictures among the items into the installed camera roll and is completed when
// every one is saved; "Copy" and "Mail" go to the installed destinations and are completed when
// those took them (without destinations, as headless, they are only recorded, and completed);
// every Copy and Mail is recorded for the dump. "Cancel" reports no activity, not completed.
class ActivityViewController : public ChoiceSheetController {
public:
    // One Copy or Mail of the run.
    struct Shared {
        ActivityType activity;
        SharedContent content;
    };

    using Completion = std::function<void(const std::optional<ActivityType>& activity, bool completed)>;
    // Saves one picture and then says, on the main thread, whether it was saved.
    using ImageSaver = std::function<void(graphics::Image image, std::function<void(bool saved)> done)>;

    // The camera roll belongs to the audio-visual layer above this one, so the program installs
    // its saver at start-up; without one "Save Image" saves nothing and is not completed. Main
    // thread only; an empty saver takes it away (tests).
    static void installImageSaver(ImageSaver saver);
    // Main thread only; nullptr goes back to recording only (tests).
    static void installShareDestinations(std::shared_ptr<ShareDestinations> destinations);
    // Every Copy and Mail of the run, oldest first; tests start with none.
    static const std::vector<Shared>& sharedThisRun();
    static void forgetShared();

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
    void share(const ActivityType& activity);
    SharedContent content() const;
    void report(const std::optional<ActivityType>& activity, bool completed);

    std::vector<ActivityItem> items_;
    std::vector<ActivityType> excluded_;
    Completion completion_;
    std::optional<ActivityType> chosen_;
};

} // namespace platform::ui
