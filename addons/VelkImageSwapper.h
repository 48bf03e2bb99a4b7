#pragma once

#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ImagePickerController.h"

#include <functional>
#include <memory>
#include <optional>

namespace harrowmere {

// Replaces an add-on's image file with a picture from the photo library, redrawn at the size of
// the image it replaces when asked. One swapper, with one picker, serves the whole program.
class VelkImageSwapper final : public platform::ui::ImagePickerControllerDelegate,
                               public std::enable_shared_from_this<VelkImageSwapper> {
public:
    static const std::shared_ptr<VelkImageSwapper>& sharedSwapper();

    std::shared_ptr<platform::ui::ImagePickerController> imagePicker =
        std::make_shared<platform::ui::ImagePickerController>();
    std::optional<platform::Url> path;
    // Runs with the picture once it has been written over the file.
    std::function<void(const platform::graphics::Image&)> completion;
    bool scaleToOriginalSize = false;

    void presentImagePicker();
    void didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override;

private:
    // The picture to write, or nothing after telling the user why not.
    std::optional<platform::graphics::Image> pictureToWrite(const platform::graphics::Image& picked) const;
};

} // namespace harrowmere
