/*
 * Carries out the editing actions of a free-form screen and answers its text and picture
 * callbacks. The screen is held weakly, and the actions that need it do nothing once it is gone.
 * Choosing a picture takes two halves joined by one shared picker: pickPhotoForButton sets
 * photoButton_ or addImage sets pictureToAdd_ before presenting it, and didFinishPickingMedia
 * reads those fields to learn where the picture goes. Call attach before any of this, since it
 * supplies both the screen and the picker's delegate.
 */
#include "builder/screens/FreeFormEditing.h"

#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateImageView.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/UltimateHomeScreenDrawingViewController.h"
#include "builder/screens/VelkArchiver.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/views/TextRange.h"
#include "runtime/AppGroup.h"

#include <algorithm>

namespace harrowmere {

void FreeFormEditing::attach(const std::shared_ptr<VelkUltimateScreenCreator>& screen) {
    screen_ = screen;
    // shared_from_this needs an object already owned by a shared_ptr, so this cannot be done in
    // the constructor.
    imagePicker_->setDelegate(
        std::static_pointer_cast<platform::ui::ImagePickerControllerDelegate>(shared_from_this()));
}

bool FreeFormEditing::drawingEnabled() const {
    // The panel pointer stays set after a panel closes, so the pointer alone does not tell whether
    // drawing is going on.
    return drawingPanel_ != nullptr && drawingPanel_->isPresented;
}

void FreeFormEditing::dismissDrawingPanelIfNecessary() {
    if (drawingEnabled()) {
        drawingPanel_->dismissColorButton();
    }
}

void FreeFormEditing::pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    photoButton_ = button;
    screen->present(imagePicker_, true);
}

void FreeFormEditing::addTextBox() {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    dismissDrawingPanelIfNecessary();
    screen->giveInterstitialChance();
    auto box = RotatingTextBox::make({0, 0, 200, 100});
    box->layer().setBorderWidth(1);
    box->setDelegate(std::static_pointer_cast<platform::ui::TextViewDelegate>(shared_from_this()));
    box->setText("Enter Text Here");
    screen->scrollView()->addSubview(box);
}

void FreeFormEditing::addImage() {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    dismissDrawingPanelIfNecessary();
    // Made now but added to the canvas only once a picture is chosen, so cancelling leaves nothing
    // behind. The chosen picture's size replaces this frame.
    pictureToAdd_ = RotatingImage::make({0, 0, 150, 150});
    screen->present(imagePicker_, true);
}

void FreeFormEditing::addDrawing() {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    screen->giveInterstitialChance();
    // One drawing at a time: while a panel is presented, no second drawing view is laid over the
    // first.
    if (drawingEnabled()) {
        return;
    }
    auto canvas = std::make_shared<UltimateHomeScreenDrawingView>();
    canvas->setFrame(screen->scrollView()->bounds());
    screen->scrollView()->addSubview(canvas);
    drawingPanel_ = UltimateHomeScreenDrawingViewController::make(canvas, screen);
}

bool FreeFormEditing::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                        platform::ui::TextRange range,
                                                        const std::string& replacement) {
    const auto* element = dynamic_cast<UltimateTextField*>(&field);
    if (element == nullptr || !element->variableName) {
        return true;
    }
    // The field still holds the text from before the edit, so the result is worked out on a copy:
    // replacing the c of "cat" with "b" stores "bat". Returning true then lets the field make the
    // same edit itself.
    std::string edited = field.text();
    platform::ui::replaceRange(edited, range, replacement);
    platform::UserDefaults::standard().set(*element->variableName, edited);
    if (const auto suite = platform::UserDefaults::suite(appGroupSuiteName())) {
        suite->set(*element->variableName, edited);
    }
    return true;
}

bool FreeFormEditing::textFieldShouldReturn(platform::ui::TextField& field) {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return true;
    }
    screen->view()->endEditing(true);
    const auto* element = dynamic_cast<UltimateTextField*>(&field);
    if (element == nullptr) {
        return true;
    }
    // Only a field bound to a variable goes on to refresh labels and returns false; other fields
    // have ended editing too, but return true.
    if (!element->variableName) {
        return false;
    }
    for (const auto& view : screen->elements()) {
        if (auto* label = dynamic_cast<UltimateLabel*>(view.get());
            label && label->variableName == element->variableName) {
            label->setText(field.text());
        }
    }
    return false;
}

// The width only grows while the height follows the text both ways: a box 200 wide whose text fits
// in 150 by 60 becomes 200 by 60. Bounds are used because the frame of a turned box is not its own
// size.
void FreeFormEditing::textViewDidChange(platform::ui::TextView& box) {
    auto bounds = box.bounds();
    const auto fitted = box.sizeThatFits({bounds.width(), 0});
    bounds.size = {std::max(bounds.width(), fitted.width), fitted.height};
    box.setBounds(bounds);
}

void FreeFormEditing::didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                                            const platform::ui::PickedMedia& media) {
    const auto screen = screen_.lock();
    if (screen == nullptr) {
        return;
    }
    const auto weak = weak_from_this();
    // Tested before pictureToAdd_, so a button still waiting for its photo takes the picture if
    // both are set.
    if (photoButton_ != nullptr) {
        auto picture = std::make_shared<UltimateImageView>(photoButton_->bounds());
        picture->setClipsToBounds(true);
        picture->setTag(buttonPictureTag);
        picture->setImage(media.originalImage);
        if (photoButton_->imageVariableName) {
            VelkArchiver::archiveImage(media.originalImage, *photoButton_->imageVariableName);
        }
        picture->setContentMode(photoButton_->replacementScaleMode);
        // A copy of the list, since removing a subview would change the list being walked. The old
        // pictures go before the new one is added because it carries the same tag.
        const auto earlier = photoButton_->subviews();
        for (const auto& old : earlier) {
            if (old->tag() == buttonPictureTag) {
                old->removeFromSuperview();
            }
        }
        photoButton_->addSubview(picture);
    } else if (pictureToAdd_ != nullptr) {
        auto size = media.originalImage.size();
        const auto screenSize = screen->view()->bounds().size;
        // Too large on either side is enough. The size is scaled once by 0.4, keeping its
        // proportions, and not fitted to the screen: 1000 by 600 becomes 400 by 240.
        if (size.width > screenSize.width || size.height > screenSize.height) {
            size = {size.width * 0.4, size.height * 0.4};
        }
        pictureToAdd_->setFrame({{0, 0}, size});
        pictureToAdd_->setContentMode(platform::ui::ContentMode::scaleToFill);
        pictureToAdd_->setImage(media.originalImage);
        screen->scrollView()->addSubview(pictureToAdd_);
        picker.dismiss(true, [weak] {
            const auto editing = weak.lock();
            const auto shown = editing ? editing->screen_.lock() : nullptr;
            if (shown != nullptr) {
                editing->pictureToAdd_ = nullptr;
                shown->giveInterstitialChance();
            }
        });
        return;
    }
    // The completion holds a weak reference, so a dismissal still running does not keep this
    // object alive.
    picker.dismiss(true, [weak] {
        const auto editing = weak.lock();
        if (editing != nullptr && editing->screen_.lock() != nullptr) {
            editing->photoButton_ = nullptr;
        }
    });
}

void FreeFormEditing::didCancel(platform::ui::ImagePickerController& picker) {
    // Both targets are dropped, or the next picture chosen could go to the button abandoned here.
    photoButton_ = nullptr;
    pictureToAdd_ = nullptr;
    picker.dismiss(true);
}

} // namespace harrowmere
