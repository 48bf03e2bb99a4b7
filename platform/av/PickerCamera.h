#pragma once

#include "platform/ui/controllers/ImagePickerCamera.h"

#include <memory>

namespace platform::av {

// The image picker's camera: the device's cameras as CameraServices has them, the back one
// when there is one, and what a capture session of it sees. The program installs it.
class PickerCamera final : public ui::ImagePickerCamera {
public:
    bool isAvailable() const override;
    // Runs at once when access was given, else once the user allows it.
    std::unique_ptr<Capture> startCapture() override;
};

} // namespace platform::av
