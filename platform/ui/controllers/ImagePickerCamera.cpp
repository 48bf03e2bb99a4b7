#include "platform/ui/controllers/ImagePickerCamera.h"

namespace platform::ui {
namespace {

std::shared_ptr<ImagePickerCamera>& installedCamera() {
    static std::shared_ptr<ImagePickerCamera> camera;
    return camera;
}

} // namespace

void ImagePickerCamera::install(std::shared_ptr<ImagePickerCamera> camera) {
    installedCamera() = std::move(camera);
}

const std::shared_ptr<ImagePickerCamera>& ImagePickerCamera::installed() {
    return installedCamera();
}

} // namespace platform::ui
