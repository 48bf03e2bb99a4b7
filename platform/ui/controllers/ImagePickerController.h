#pragma once

#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ChoiceSheetController.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

inline constexpr std::string_view imageMediaType = "public.image";

// The folder the picker offers; empty means Pictures/ in the application's home.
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

// Picks a picture for the program. There is no camera; the photo library is a folder, the
// setting "image_picker.folder" (by default Pictures/ in the application's home), and the
// picker offers its PNG, JPEG and GIF files by name. A picture that does not decode is
// refused with a console line and the picker stays.
class ImagePickerController : public ChoiceSheetController {
public:
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    static std::vector<std::string> availableMediaTypes(ImagePickerSourceType source);
    static std::filesystem::path pictureFolder();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType source) { sourceType_ = source; }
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

protected:
    std::vector<std::string> choices() const override { return pictureNames(); }
    bool choose(const std::string& choice) override;
    void cancel() override;

private:
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{std::string(imageMediaType)};
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

} // namespace platform::ui
