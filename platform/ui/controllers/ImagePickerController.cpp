/*
 * Offers pictures from a folder or a shot from the installed camera; both go through choose() to
 * handOver(), which gives the result to the delegate or dismisses the picker when there is none.
 * The source type decides whether loadView() builds the sheet or the camera face, and from then on
 * a set cameraView_ steers the appearance steps. The source must therefore be set before the view
 * loads, since setting it later does not rebuild the view.
 */
#include "platform/ui/controllers/ImagePickerController.h"

#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/PersonalFolders.h"
#include "platform/core/Settings.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/ImagePickerCameraView.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace platform::ui {

namespace {

// Goes by the name alone, in any case: "A.JPG" passes as ".jpg". Whether the content decodes shows
// only in choose().
bool isPicture(const std::filesystem::path& path) {
    const std::string extension = asciiLowercased(path.extension().string());
    constexpr std::array<std::string_view, 4> pictures{".png", ".jpg", ".jpeg", ".gif"};
    return std::ranges::find(pictures, extension) != pictures.end();
}

} // namespace

void ImagePickerControllerDelegate::didCancel(ImagePickerController& picker) {
    picker.dismiss(true);
}

std::filesystem::path ImagePickerController::pictureFolder() {
    const std::string configured = Settings::shared().value(imagePickerFolderSetting);
    return configured.empty() ? PersonalFolders::shared().pictures() : std::filesystem::path(configured);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    if (source == ImagePickerSourceType::Camera) {
        const auto& camera = ImagePickerCamera::installed();
        return camera && camera->isAvailable();
    }
    // Every source but the camera shares the folder. With the error code, a missing or unreadable
    // folder gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_directory(pictureFolder(), error);
}

std::vector<std::string> ImagePickerController::availableMediaTypes(ImagePickerSourceType source) {
    if (!isSourceTypeAvailable(source)) {
        return {};
    }
    return {std::string(imageMediaType)};
}

std::vector<std::string> ImagePickerController::pictureNames() const {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and a failing step ends the list with
    // the names found so far. increment() sets the error anew, so an entry whose type cannot be
    // read is merely skipped.
    for (std::filesystem::directory_iterator entry(pictureFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && isPicture(entry->path())) {
            names.push_back(entry->path().filename().string());
        }
    }
    // Directory order is unspecified. The sort compares characters by code, so "B.png" comes
    // before "a.png".
    std::ranges::sort(names);
    return names;
}

void ImagePickerController::setSourceType(ImagePickerSourceType source) {
    sourceType_ = source;
    setModalPresentationStyle(source == ImagePickerSourceType::Camera ? ModalPresentationStyle::FullScreen
                                                                      : sheetPresentationStyle());
}

void ImagePickerController::loadView() {
    if (sourceType_ != ImagePickerSourceType::Camera) {
        ChoiceSheetController::loadView();
        return;
    }
    // The view's buttons hold this function and the controller holds the view, so a strong
    // reference here would keep both alive for good.
    cameraView_ = ImagePickerCameraView::make(Screen::main().bounds(),
                                              [weakSelf = platform::weakFrom(*this)](std::string_view name) {
                                                  if (const auto self = weakSelf.lock()) {
                                                      self->answer(name);
                                                  }
                                              });
    setView(cameraView_);
}

// The camera runs only while its face is shown.
void ImagePickerController::viewWillAppear(bool animated) {
    if (!cameraView_) {
        ChoiceSheetController::viewWillAppear(animated);
        return;
    }
    // Past the sheet's own step: the camera's face has no buttons to fill.
    ViewController::viewWillAppear(animated);
    const auto& camera = ImagePickerCamera::installed();
    // A capture that is already running is kept. When none can start, the face stays up without a
    // preview, and the next appearance tries again.
    if (!capture_ && camera) {
        capture_ = camera->startCapture();
        cameraView_->showPreview(capture_ ? capture_->previewLayer() : nullptr);
    }
}

void ImagePickerController::viewDidDisappear(bool animated) {
    ChoiceSheetController::viewDidDisappear(animated);
    if (cameraView_) {
        // The preview leaves the viewfinder before the capture that supplied it is destroyed.
        cameraView_->showPreview(nullptr);
        capture_.reset();
    }
}

std::vector<std::string> ImagePickerController::choices() const {
    if (sourceType_ == ImagePickerSourceType::Camera) {
        return {std::string(ImagePickerCameraView::shutterName)};
    }
    return pictureNames();
}

// False means that nothing was handed over.
bool ImagePickerController::choose(const std::string& choice) {
    if (sourceType_ == ImagePickerSourceType::Camera) {
        return takePicture();
    }
    const std::filesystem::path file = pictureFolder() / choice;
    auto image = graphics::readImageFile(file);
    if (!image) {
        consoleLine("Image picker: " + choice + " could not be opened: " + image.error().message());
        return false;
    }
    handOver({std::move(image).value(), file, std::string(imageMediaType)});
    return true;
}

bool ImagePickerController::takePicture() {
    // A missing capture becomes an error result, so that it is logged and refused the same way as
    // a failed shot.
    auto picture =
        capture_ ? capture_->takePicture() : Result<graphics::Image>(Error{"The camera is not running."});
    if (!picture) {
        consoleLine("Image picker: the camera took no picture: " + picture.error().message());
        return false;
    }
    // A camera picture comes from no file, so its path stays empty.
    handOver({std::move(picture).value(), {}, std::string(imageMediaType)});
    return true;
}

void ImagePickerController::handOver(const PickedMedia& media) {
    // The delegate may drop the last reference to the picker during the call; this one keeps it
    // alive until the method returns.
    const auto self = platform::sharedFrom(*this);
    if (const auto listener = delegate()) {
        listener->didFinishPickingMedia(*this, media);
    } else {
        dismiss(true);
    }
}

void ImagePickerController::cancel() {
    const auto self = shared_from_this();
    // A delegate decides by itself whether the picker closes; the default didCancel() dismisses
    // it.
    if (const auto listener = delegate()) {
        listener->didCancel(*this);
    } else {
        dismiss(true);
    }
}

} // namespace platform::ui
