#pragma once

#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextView.h"

#include <memory>

namespace harrowmere {

class RotatingImage;
class UltimateButton;
class UltimateHomeScreenDrawingViewController;
class VelkUltimateScreenCreator;

// What the user edits on a free-form screen: its text fields, the photos picked for its
// buttons, and in edit mode the text boxes, pictures and drawings added to its canvas. It
// answers the fields, the text boxes and the photo picker. It acts only while its screen lives.
class FreeFormEditing final : public platform::ui::TextFieldDelegate,
                        public platform::ui::TextViewDelegate,
                        public platform::ui::ImagePickerControllerDelegate,
                        public std::enable_shared_from_this<FreeFormEditing> {
public:
    // The screen edited, once it is shared; the photo picker reports here from then on.
    void attach(const std::shared_ptr<VelkUltimateScreenCreator>& screen);

    const std::shared_ptr<platform::ui::ImagePickerController>& imagePicker() const { return imagePicker_; }
    // The button that receives the next picked photo.
    const std::shared_ptr<UltimateButton>& photoButton() const { return photoButton_; }
    // The picture that "Add Image" prepared for the next picked photo.
    const std::shared_ptr<RotatingImage>& pictureToAdd() const { return pictureToAdd_; }
    // The drawing panel of the last "Add Drawing".
    const std::shared_ptr<UltimateHomeScreenDrawingViewController>& drawingPanel() const {
        return drawingPanel_;
    }
    bool drawingEnabled() const;

    // The button becomes the one that receives the next picked photo, and the picker opens.
    void pickPhotoForButton(const std::shared_ptr<UltimateButton>& button);
    // Edit mode.
    void addTextBox();
    void addImage();
    void addDrawing();
    void dismissDrawingPanelIfNecessary();

    // Text fields: the text is stored under the field's variable name as it will be after
    // each edit, in the standard user defaults and the app-group suite; Return copies it to
    // the labels bound to the same name.
    bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field, platform::ui::TextRange range,
                                           const std::string& replacement) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    // A text box never narrows while typing, and fits its text's height.
    void textViewDidChange(platform::ui::TextView& box) override;

    // The photo goes onto the waiting button and, when the button names an image variable,
    // into the archive. A cancelled pick leaves no button waiting.
    void didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override;
    void didCancel(platform::ui::ImagePickerController& picker) override;

private:
    std::weak_ptr<VelkUltimateScreenCreator> screen_;
    const std::shared_ptr<platform::ui::ImagePickerController> imagePicker_ =
        std::make_shared<platform::ui::ImagePickerController>();
    std::shared_ptr<UltimateButton> photoButton_;
    std::shared_ptr<RotatingImage> pictureToAdd_;
    std::shared_ptr<UltimateHomeScreenDrawingViewController> drawingPanel_;
};

} // namespace harrowmere
