#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/View.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class SnapViewDelegate {
public:
    virtual void
    displayImagePickerWithImagePicker(const std::shared_ptr<platform::ui::ImagePickerController>& picker) = 0;
    virtual void dismissImagePicker() = 0;
    virtual void imageSavedWithSuccessfully(bool success,
                                            const std::optional<platform::graphics::Image>& imageToSave) = 0;

protected:
    ~SnapViewDelegate() = default;
};

// The photo booth's working surface: a photo from the camera or the library, a strip of
// stickers, stickers dropped on the photo to be moved, pinched and turned, and a snapshot of
// the result. What needs a screen (pickers, sharing) goes to the delegate.
class SnapchatView : public platform::ui::View, public platform::ui::ImagePickerControllerDelegate {
public:
    static constexpr const char* nibName = "SnapchatEditView";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    // With the layout's content filling it.
    static std::shared_ptr<SnapchatView> make(const platform::graphics::Rect& frame);
    using platform::ui::View::View;

    std::shared_ptr<platform::ui::View> view;
    std::weak_ptr<platform::ui::View> editView;
    std::weak_ptr<platform::ui::ImageView> imageView;
    std::weak_ptr<platform::ui::ScrollView> imageScrollView;
    std::vector<std::shared_ptr<platform::ui::ImageView>> imagesA;
    std::weak_ptr<SnapViewDelegate> delegate;

    void takePhoto();
    void importPhoto();
    void populateScrollViewWithImages(const std::vector<std::shared_ptr<VelkItem>>& items);
    void addImageToScreenWithSender(platform::ui::Button& sender);
    void takeScreenshot();
    void layoutSubviews() override;

    void didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override;
    void didCancel(platform::ui::ImagePickerController& picker) override;

private:
    std::shared_ptr<SnapchatView> self();
    void xibSetup();
    void offerPicker(platform::ui::ImagePickerSourceType source);
};

} // namespace harrowmere
