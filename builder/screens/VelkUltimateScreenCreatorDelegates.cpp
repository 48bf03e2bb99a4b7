// The free-form screen's answers to its element factory, text fields, photo picker and
// scroll view.
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateImageView.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/VelkArchiver.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/core/Ascii.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/TextRange.h"
#include "runtime/AppGroup.h"

#include <algorithm>

namespace harrowmere {

void VelkUltimateScreenCreator::allImagesDownloaded() {
    activityIndicatorView->removeFromSuperview();
}

bool VelkUltimateScreenCreator::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                  platform::ui::TextRange range,
                                                                  const std::string& replacement) {
    const auto* element = dynamic_cast<UltimateTextField*>(&field);
    if (element == nullptr || !element->variableName) {
        return true;
    }
    std::string edited = field.text();
    platform::ui::replaceRange(edited, range, replacement);
    platform::UserDefaults::standard().set(*element->variableName, edited);
    if (const auto suite = platform::UserDefaults::suite(appGroupSuiteName())) {
        suite->set(*element->variableName, edited);
    }
    return true;
}

bool VelkUltimateScreenCreator::textFieldShouldReturn(platform::ui::TextField& field) {
    view()->endEditing(true);
    const auto* element = dynamic_cast<UltimateTextField*>(&field);
    if (element == nullptr) {
        return true;
    }
    if (!element->variableName) {
        return false;
    }
    for (const auto& view : elements) {
        if (auto* label = dynamic_cast<UltimateLabel*>(view.get());
            label && label->variableName == element->variableName) {
            label->setText(field.text());
        }
    }
    return false;
}

void VelkUltimateScreenCreator::didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                                                      const platform::ui::PickedMedia& media) {
    if (clickedButton != nullptr) {
        auto picture = std::make_shared<UltimateImageView>(clickedButton->bounds());
        picture->setClipsToBounds(true);
        picture->setTag(buttonPictureTag);
        picture->setImage(media.originalImage);
        if (clickedButton->imageVariableName) {
            VelkArchiver::archiveImage(media.originalImage, *clickedButton->imageVariableName);
        }
        picture->setContentMode(clickedButton->replacementScaleMode);
        const auto earlier = clickedButton->subviews();
        for (const auto& old : earlier) {
            if (old->tag() == buttonPictureTag) {
                old->removeFromSuperview();
            }
        }
        clickedButton->addSubview(picture);
    } else if (imageViewToAdd != nullptr) {
        auto size = media.originalImage.size();
        const auto screenSize = view()->bounds().size;
        if (size.width > screenSize.width || size.height > screenSize.height) {
            size = {size.width * 0.4, size.height * 0.4};
        }
        imageViewToAdd->setFrame({{0, 0}, size});
        imageViewToAdd->setContentMode(platform::ui::ContentMode::scaleToFill);
        imageViewToAdd->setImage(media.originalImage);
        scrollView->addSubview(imageViewToAdd);
        picker.dismiss(true, [weak = std::weak_ptr(sharedScreen())] {
            if (const auto screen = weak.lock()) {
                screen->imageViewToAdd = nullptr;
                screen->triedToDisplayInterstitialCompletion = nullptr;
                screen->loadInterstitial();
            }
        });
        return;
    }
    picker.dismiss(true, [weak = std::weak_ptr(sharedScreen())] {
        if (const auto screen = weak.lock()) {
            screen->clickedButton = nullptr;
        }
    });
}

void VelkUltimateScreenCreator::didCancel(platform::ui::ImagePickerController& picker) {
    clickedButton = nullptr;
    imageViewToAdd = nullptr;
    picker.dismiss(true);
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
