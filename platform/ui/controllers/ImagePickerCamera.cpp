/*
 * Keeps the installed camera in the current ProcessState, so that install() and installed() reach
 * the same slot; the slot starts out null, and installing again replaces the camera before.
 */
#include "platform/ui/controllers/ImagePickerCamera.h"

#include "platform/core/ProcessState.h"

namespace platform::ui {
namespace {

std::shared_ptr<ImagePickerCamera>& installedCamera() {
    struct Holder {
        std::shared_ptr<ImagePickerCamera> camera;
    };
    return ProcessState::current().member<Holder>().camera;
}

} // namespace

void ImagePickerCamera::install(std::shared_ptr<ImagePickerCamera> camera) {
    installedCamera() = std::move(camera);
}

const std::shared_ptr<ImagePickerCamera>& ImagePickerCamera::installed() {
    return installedCamera();
}

} // namespace platform::ui
