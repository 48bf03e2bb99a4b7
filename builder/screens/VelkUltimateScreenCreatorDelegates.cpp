// The free-form screen's answers to its element factory, its recording's preview and its
// scroll view.
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/core/Ascii.h"
#include "platform/ui/controllers/AlertController.h"

#include <algorithm>

namespace harrowmere {

void VelkUltimateScreenCreator::allImagesDownloaded() {
    activityIndicatorView_->removeFromSuperview();
}

void VelkUltimateScreenCreator::labelWithLocation(UltimateLabel& label) {
    liveLabels_->showLocation(label);
}

void VelkUltimateScreenCreator::labelsWithWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) {
    liveLabels_->showWeather(labels);
}

void VelkUltimateScreenCreator::previewControllerDidFinish(
    platform::av::RecordingPreviewController& /*preview*/) {
    dismiss(false);
}

void VelkUltimateScreenCreator::previewControllerDidFinishWithActivityTypes(
    platform::av::RecordingPreviewController& /*preview*/, const std::set<std::string>& activityTypes) {
    const bool saved = std::any_of(activityTypes.begin(), activityTypes.end(), [](const std::string& type) {
        return platform::asciiLowercased(type).find("savetocameraroll") != std::string::npos;
    });
    if (!saved) {
        return;
    }
    dismiss(false, [weak = std::weak_ptr(sharedScreen())] {
        const auto screen = weak.lock();
        if (screen == nullptr) {
            return;
        }
        auto alert = std::make_shared<platform::ui::AlertController>(
            "Saved To Camera Roll", "", platform::ui::AlertControllerStyle::Alert);
        alert->addAction(std::make_shared<platform::ui::AlertAction>(
            "OK", platform::ui::AlertActionStyle::Default,
            [](platform::ui::AlertAction&) { platform::av::ScreenRecorder::shared().discardRecording(); }));
        screen->present(alert, true);
    });
}

void VelkUltimateScreenCreator::scrollViewDidScroll(platform::ui::ScrollView& scrolled) {
    const auto offset = scrolled.contentOffset();
    for (const auto& subview : scrolled.subviews()) {
        if (!ultimateLockPosition(*subview)) {
            continue;
        }
        const auto designed = ultimateFrame(*subview);
        if (!designed) {
            break;
        }
        subview->setFrame(
            {{designed->origin.x + offset.x, designed->origin.y + offset.y}, subview->bounds().size});
    }
}

} // namespace harrowmere
