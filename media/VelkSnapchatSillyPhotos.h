#pragma once

#include "foundation/VelkViewController.h"
#include "media/SnapchatView.h"

#include <memory>
#include <optional>
#include <vector>

namespace harrowmere {

// What the photo booth does once its ad attempt has ended.
enum class SillyState { importingTakingPicture, savingPicture };

// The photo booth: a photo taken or picked, stickers from the configuration on it, and the
// result shared. Every picker and every share first gives a full-screen ad its chance.
class VelkSnapchatSillyPhotos : public VelkViewController,
                                public VelkViewControllerDelegate,
                                public SnapViewDelegate {
public:
    VelkSnapchatSillyPhotos();

    std::shared_ptr<SnapchatView> cameraView;
    std::shared_ptr<platform::ui::ImagePickerController> imagePicker;
    bool ran = true;
    std::vector<std::shared_ptr<VelkItem>> arrayChilds;
    std::optional<platform::graphics::Image> imageToSave;
    // Used once, so that a later ad outcome does not repeat the last picker or share.
    std::optional<SillyState> state;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void displayAlertToUser();

    void displayImagePickerWithImagePicker(
        const std::shared_ptr<platform::ui::ImagePickerController>& picker) override;
    void dismissImagePicker() override;
    void imageSavedWithSuccessfully(bool success,
                                    const std::optional<platform::graphics::Image>& image) override;

    void triedToDisplayInterstitialWithSuccess(bool success) override;
    void interstitialDidDismissScreen() override;

private:
    std::shared_ptr<VelkSnapchatSillyPhotos> self();
    void actOnState();
    void clearSurface();
};

} // namespace harrowmere
