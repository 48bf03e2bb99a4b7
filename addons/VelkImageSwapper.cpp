/*
 * Lets the user pick a photo and writes it as PNG over the file named by path. Callers set path,
 * completion and scaleToOriginalSize on the shared instance before presentImagePicker, because the
 * delegate callback reads them only once a photo is chosen. Those settings stay until changed, so
 * each use must set them anew.
 */
#include "addons/VelkImageSwapper.h"

#include "addons/AddOnImages.h"
#include "addons/VelkFileManager.h"
#include "foundation/UI.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/ProcessState.h"
#include "platform/graphics/Canvas.h"

namespace harrowmere {
namespace {

constexpr const char* savingFailedText = "There was an error saving your image. Please try again later";

void showAlert(const std::string& title) {
    VelkAlertView::make(title, std::nullopt)->show();
}

} // namespace

const std::shared_ptr<VelkImageSwapper>& VelkImageSwapper::sharedSwapper() {
    return platform::ProcessState::current().member<std::shared_ptr<VelkImageSwapper>>(
        [] { return new std::shared_ptr<VelkImageSwapper>(std::make_shared<VelkImageSwapper>()); });
}

void VelkImageSwapper::presentImagePicker() {
    imagePicker->setAllowsEditing(true);
    imagePicker->setSourceType(platform::ui::ImagePickerSourceType::PhotoLibrary);
    if (const auto top = UI::topViewController()) {
        top->present(imagePicker, true);
    }
    imagePicker->setDelegate(shared_from_this());
}

std::optional<platform::graphics::Image>
VelkImageSwapper::pictureToWrite(const platform::graphics::Image& picked) const {
    if (!scaleToOriginalSize) {
        return picked;
    }
    // The size comes from the file about to be overwritten, so it must be read before the write. A
    // missing path, an unreadable image and a failed canvas all end in the same alert.
    const auto original = path ? imageAtPath(pathOf(*path)) : std::nullopt;
    auto canvas = original ? platform::graphics::Canvas::create(original->size(), 1, false) : std::nullopt;
    if (!canvas) {
        showAlert(savingFailedText);
        return std::nullopt;
    }
    canvas->drawImage(picked, {{0, 0}, original->size()});
    return std::move(*canvas).takeImage();
}

void VelkImageSwapper::didFinishPickingMedia(platform::ui::ImagePickerController& picker,
                                             const platform::ui::PickedMedia& media) {
    // The completion runs only after a successful write, so its receiver can rely on the file
    // holding the picture. The picker is dismissed on every outcome.
    if (const auto picture = pictureToWrite(media.originalImage); picture && path) {
        if (const auto written = writePng(*picture, pathOf(*path)); !written) {
            showAlert(written.error().message());
        } else if (completion) {
            completion(*picture);
        }
    }
    picker.dismiss(true);
}

} // namespace harrowmere
