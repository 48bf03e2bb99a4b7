/*
 * Puts the photo booth on a screen and tries an interstitial before the picker or the share sheet
 * appears. The wanted step is kept in state, with the picker or picture beside it, while the
 * interstitial loads. Once that has failed to show or has been dismissed, actOnState() takes the
 * stored step and carries it out.
 */
#include "media/VelkSnapchatSillyPhotos.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

namespace ui = platform::ui;

// The first booth has an empty frame, which viewDidLayoutSubviews() replaces. imagePicker gets an
// object at once, so dismissImagePicker() has one to call even before a picker was offered.
VelkSnapchatSillyPhotos::VelkSnapchatSillyPhotos()
    : cameraView(SnapchatView::make({})), imagePicker(std::make_shared<ui::ImagePickerController>()) {}

std::shared_ptr<VelkSnapchatSillyPhotos> VelkSnapchatSillyPhotos::self() {
    return platform::sharedFrom(*this);
}

void VelkSnapchatSillyPhotos::viewDidLoad() {
    VelkViewController::viewDidLoad();
    cameraView->delegate = self();
    setDelegate(self());
    arrayChilds = ScreenChildItemHelper::getChildItems(*screenData());
    view()->addSubview(cameraView);
}

// Layout passes repeat, and filling the strip again would double its stickers, so ran lets the
// body through once.
void VelkSnapchatSillyPhotos::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    if (!ran) {
        return;
    }
    cameraView->setFrame({0, 0, view()->frame().width(), screenHeight()});
    cameraView->populateScrollViewWithImages(arrayChilds);
    // The handler holds the screen weakly, since the screen's own navigation item keeps the
    // button.
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        ui::SystemItem::Action, [weak = std::weak_ptr(self())](ui::BarButtonItem&) {
            if (const auto screen = weak.lock()) {
                screen->displayAlertToUser();
            }
        }));
    ran = false;
}

void VelkSnapchatSillyPhotos::displayAlertToUser() {
    auto alert = std::make_shared<ui::AlertController>("Perform Actions", "What would you like do?",
                                                       ui::AlertControllerStyle::Alert);
    const auto weak = std::weak_ptr(self());
    alert->addAction(
        std::make_shared<ui::AlertAction>("Save Photo", ui::AlertActionStyle::Default, [weak](auto&) {
            if (const auto screen = weak.lock()) {
                // state comes first: takeScreenshot() calls imageSavedWithSuccessfully() before it
                // returns, and the interstitial started there leads to actOnState().
                screen->state = SillyState::savingPicture;
                screen->cameraView->takeScreenshot();
            }
        }));
    alert->addAction(std::make_shared<ui::AlertAction>("Clear", ui::AlertActionStyle::Default, [weak](auto&) {
        if (const auto screen = weak.lock()) {
            screen->clearSurface();
        }
    }));
    alert->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Cancel));
    present(alert, true);
}

// Replaces the whole booth, which drops the photo, the placed stickers and imagesA together. The
// new strip can then be filled with tags that start at 0 again.
void VelkSnapchatSillyPhotos::clearSurface() {
    auto fresh = SnapchatView::make(cameraView->bounds());
    fresh->delegate = self();
    cameraView->removeFromSuperview();
    cameraView = fresh;
    view()->addSubview(cameraView);
    cameraView->populateScrollViewWithImages(arrayChilds);
}

void VelkSnapchatSillyPhotos::displayImagePickerWithImagePicker(
    const std::shared_ptr<ui::ImagePickerController>& picker) {
    setTriedToDisplayInterstitialCompletion({});
    // Picker and state are stored before the load, so the step is ready however soon the
    // interstitial's outcome arrives.
    imagePicker = picker;
    state = SillyState::importingTakingPicture;
    loadInterstitial();
}

void VelkSnapchatSillyPhotos::imageSavedWithSuccessfully(
    bool success, const std::optional<platform::graphics::Image>& image) {
    if (!success || !image) {
        return;
    }
    setTriedToDisplayInterstitialCompletion({});
    imageToSave = image;
    loadInterstitial();
}

// The picker presents nothing of its own, so it takes itself away.
void VelkSnapchatSillyPhotos::dismissImagePicker() {
    imagePicker->dismiss(true);
}

// On success the step waits for interstitialDidDismissScreen(); otherwise it runs now.
void VelkSnapchatSillyPhotos::triedToDisplayInterstitialWithSuccess(bool success) {
    if (!success) {
        actOnState();
    }
}

void VelkSnapchatSillyPhotos::interstitialDidDismissScreen() {
    actOnState();
}

void VelkSnapchatSillyPhotos::actOnState() {
    // Emptying state first means a second call finds nothing to do.
    const auto pending = std::exchange(state, std::nullopt);
    if (pending == SillyState::importingTakingPicture) {
        present(imagePicker, true);
    } else if (pending == SillyState::savingPicture && imageToSave) {
        auto sheet =
            std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{*imageToSave});
        // On an iPad the sheet is a popover and needs an anchor: a 44 point square in the top
        // right corner, from x 724 on a view 768 wide.
        if (VelkHelper::isIpad()) {
            sheet->popoverPresentationController().sourceView = view();
            sheet->popoverPresentationController().sourceRect = {view()->bounds().width() - 44, 0, 44, 44};
        }
        present(sheet, true);
    }
}

} // namespace harrowmere
