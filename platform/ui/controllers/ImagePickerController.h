#pragma once

#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ChoiceSheetController.h"
#include "platform/ui/controllers/ImagePickerCamera.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class ImagePickerController;
class ImagePickerCameraView;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

inline constexpr std::string_view imageMediaType = "public.image";

// The folder the picker offers; empty means the person's pictures folder (PersonalFolders).
inline constexpr Setting imagePickerFolderSetting{"image_picker.folder", ""};

struct PickedMedia {
    graphics::Image originalImage;
    std::filesystem::path file;
    std::string mediaType{imageMediaType};
};

class ImagePickerControllerDelegate {
public:
    virtual void didFinishPickingMedia(ImagePickerController& /*picker*/, const PickedMedia& /*media*/) {}
    // Unless overridden, the picker goes away, as the platform's does.
    virtual void didCancel(ImagePickerController& picker);

protected:
    ~ImagePickerControllerDelegate() = default;
};

// Picks a picture for the program. The photo library is a folder, the setting
// "image_picker.folder" (by default the person's pictures folder, PersonalFolders), and the picker
// offers its PNG, JPEG and GIF files by name. A picture that does not decode is refused with a
// console line and the picker stays. The camera is the installed ImagePickerCamera: the picker
// fills the screen with what it sees while it is shown, and its shutter ("Take Picture")
// hands over the picture shown; a camera that has given no picture refuses it with a console
// line, and the picker stays.
class ImagePickerController : public ChoiceSheetController {
public:
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    static std::vector<std::string> availableMediaTypes(ImagePickerSourceType source);
    static std::filesystem::path pictureFolder();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    // The camera is presented full screen, the library as a sheet.
    void setSourceType(ImagePickerSourceType source);
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The pictures on offer, by file name, sorted.
    std::vector<std::string> pictureNames() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    // The library's pictures, or the camera's shutter.
    std::vector<std::string> choices() const override;
    bool choose(const std::string& choice) override;
    void cancel() override;

private:
    bool takePicture();
    void handOver(const PickedMedia& media);

    std::shared_ptr<ImagePickerCameraView> cameraView_;
    // While the camera's face is shown.
    std::unique_ptr<ImagePickerCamera::Capture> capture_;
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{std::string(imageMediaType)};
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

} // namespace platform::ui
