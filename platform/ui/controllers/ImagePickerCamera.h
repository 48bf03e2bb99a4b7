#pragma once

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/Layer.h"

#include <memory>

namespace platform::ui {

// The camera the image picker takes photos with. The device's cameras belong to the
// audio-visual layer, which sits above this one, so the program installs one at start-up;
// until then the picker has no camera source.
class ImagePickerCamera {
public:
    // One picker's use of the camera, from its appearance to its disappearance; the camera
    // stops when the capture goes.
    class Capture {
    public:
        virtual ~Capture() = default;
        // Shows what the camera sees.
        virtual std::shared_ptr<Layer> previewLayer() const = 0;
        // The picture the preview shows now; refused when the camera has given none.
        virtual Result<graphics::Image> takePicture() const = 0;
    };

    virtual ~ImagePickerCamera() = default;

    // A camera is connected and the app has not been refused it.
    virtual bool isAvailable() const = 0;
    // Asks for access first when the user has not been asked yet; nullptr when no camera can
    // start.
    virtual std::unique_ptr<Capture> startCapture() = 0;

    // Main thread only; nullptr takes the camera away (tests).
    static void install(std::shared_ptr<ImagePickerCamera> camera);
    static const std::shared_ptr<ImagePickerCamera>& installed();
};

} // namespace platform::ui
