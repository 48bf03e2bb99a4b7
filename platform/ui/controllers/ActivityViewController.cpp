/*
 * Offers the share activities and carries out the one chosen, in a fixed order: finish notes the
 * answer and dismisses the sheet, then saveImages, share or report runs once the dismissal calls
 * back, and each route ends in report. The image saver, the share destinations and the log of what
 * was shared belong to the process, not to one sheet, so they serve each sheet of the run until
 * replaced or cleared.
 */
#include "platform/ui/controllers/ActivityViewController.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/core/SharedFromThis.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform::ui {

namespace {

struct Activity {
    // A reference to one of the activityType constants, which have static lifetime and so outlive
    // the table.
    const ActivityType& type;
    std::string_view title;
};

ActivityViewController::ImageSaver& installedImageSaver() {
    // Holder is local to its function, so the three functions that declare one each have a
    // distinct type, and with it a separate member of the process state.
    struct Holder {
        ActivityViewController::ImageSaver saver;
    };
    return ProcessState::current().member<Holder>().saver;
}

std::shared_ptr<ShareDestinations>& installedDestinations() {
    struct Holder {
        std::shared_ptr<ShareDestinations> destinations;
    };
    return ProcessState::current().member<Holder>().destinations;
}

std::vector<ActivityViewController::Shared>& sharedLog() {
    struct Holder {
        std::vector<ActivityViewController::Shared> log;
    };
    return ProcessState::current().member<Holder>().log;
}

// The order here is the order of the buttons. An activity absent from this table is not offered,
// whatever the exclusions say.
const std::array<Activity, 3>& allActivities() {
    static const std::array<Activity, 3> activities{{
        {activityType::mail, "Mail"},
        {activityType::copyToPasteboard, "Copy"},
        {activityType::saveToCameraRoll, "Save Image"},
    }};
    return activities;
}

} // namespace

void ActivityViewController::installImageSaver(ImageSaver saver) {
    installedImageSaver() = std::move(saver);
}

void ActivityViewController::installShareDestinations(std::shared_ptr<ShareDestinations> destinations) {
    installedDestinations() = std::move(destinations);
}

const std::vector<ActivityViewController::Shared>& ActivityViewController::sharedThisRun() {
    return sharedLog();
}

void ActivityViewController::forgetShared() {
    sharedLog().clear();
}

std::vector<ActivityType> ActivityViewController::activityTypes() const {
    std::vector<ActivityType> offered;
    for (const Activity& activity : allActivities()) {
        if (std::ranges::find(excluded_, activity.type) == excluded_.end()) {
            offered.push_back(activity.type);
        }
    }
    return offered;
}

std::string ActivityViewController::titleOf(const ActivityType& type) {
    const auto& activities = allActivities();
    const auto found =
        std::ranges::find_if(activities, [&type](const Activity& activity) { return activity.type == type; });
    // A type without an entry is its own title: "print" gives "print".
    return found == activities.end() ? type : std::string(found->title);
}

std::vector<std::string> ActivityViewController::choices() const {
    std::vector<std::string> titles;
    for (const auto& type : activityTypes()) {
        titles.push_back(titleOf(type));
    }
    return titles;
}

bool ActivityViewController::choose(const std::string& choice) {
    // Matching runs over the offered activities only, so the title of an excluded one is refused
    // with false and the sheet stays unanswered.
    for (const auto& type : activityTypes()) {
        if (titleOf(type) == choice) {
            finish(type);
            return true;
        }
    }
    return false;
}

void ActivityViewController::finish(std::optional<ActivityType> activity) {
    // Set before the dismissal, so chosenActivity already answers when the completion runs. The
    // callback's shared pointer keeps the controller alive until the dismissal has called back,
    // even if nobody else holds it.
    chosen_ = activity;
    dismiss(true, [self = platform::sharedFrom(*this), activity] {
        if (activity == activityType::saveToCameraRoll) {
            self->saveImages(0);
        } else if (activity) {
            self->share(*activity);
        } else {
            // Only a cancel gets here, so has_value() is false and the completion hears no
            // activity, not completed.
            self->report(activity, activity.has_value());
        }
    });
}

void ActivityViewController::saveImages(std::size_t next) {
    const auto& saver = installedImageSaver();
    if (!saver) {
        report(activityType::saveToCameraRoll, false);
        return;
    }
    // Pictures are saved one at a time, each from the callback of the one before. For a text and
    // two pictures, saveImages(0) hands over item 1, its callback calls saveImages(2), and
    // saveImages(3) finds nothing left and reports success. The first failure ends the chain,
    // leaving later pictures untried. Items without any picture count as completed, provided a
    // saver is installed.
    for (; next < items_.size(); ++next) {
        if (const auto* image = std::get_if<graphics::Image>(&items_[next])) {
            saver(*image, [self = platform::sharedFrom(*this), next](bool saved) {
                if (saved) {
                    self->saveImages(next + 1);
                } else {
                    self->report(activityType::saveToCameraRoll, false);
                }
            });
            return;
        }
    }
    report(activityType::saveToCameraRoll, true);
}

SharedContent ActivityViewController::content() const {
    SharedContent content;
    for (const auto& item : items_) {
        if (const auto* image = std::get_if<graphics::Image>(&item)) {
            content.pictures.push_back(*image);
            continue;
        }
        const auto* text = std::get_if<std::string>(&item);
        // Pictures were dealt with above, so an item that is not text can only be a Url and
        // std::get does not throw.
        const std::string line = text ? *text : std::get<Url>(item).absoluteString();
        // The newline goes in front of each line but the first, so "a" and "b" give "a\nb" with
        // none at the end.
        content.text += content.text.empty() ? line : "\n" + line;
    }
    return content;
}

void ActivityViewController::share(const ActivityType& activity) {
    auto shared = content();
    bool completed = true;
    if (const auto& destinations = installedDestinations()) {
        // finish sends only Mail and Copy here, so whatever is not mail is a copy.
        const auto handed =
            activity == activityType::mail ? destinations->mail(shared) : destinations->copy(shared);
        if (!handed) {
            consoleLine("Share: " + titleOf(activity) +
                        " could not hand the items on: " + handed.error().message());
            completed = false;
        }
    }
    if (completed) {
        // What could not be handed on is left out of the log. The content is moved only now, after
        // the destinations have read it.
        sharedLog().push_back({activity, std::move(shared)});
    }
    report(activity, completed);
}

void ActivityViewController::report(const std::optional<ActivityType>& activity, bool completed) {
    if (completion_) {
        completion_(activity, completed);
    }
}

} // namespace platform::ui
