#pragma once

#include "platform/ui/views/Button.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <string_view>

namespace platform::ui {

// The image picker's camera face: what the camera sees over the whole screen but a bar at the
// bottom with "Cancel" on the left and the round shutter in the middle. The shutter shows no
// text; it is named "Take Picture", as the platform names it for voice-over.
class ImagePickerCameraView final : public View {
public:
    static constexpr std::string_view shutterName = "Take Picture";
    static constexpr std::string_view cancelTitle = "Cancel";
    static constexpr double barHeight = 96;

    // Each button answers with its name.
    static std::shared_ptr<ImagePickerCameraView> make(const graphics::Rect& frame,
                                                       const std::function<void(std::string_view)>& answer);
    // Use make().
    explicit ImagePickerCameraView(const graphics::Rect& frame);

    // nullptr takes the picture away.
    void showPreview(std::shared_ptr<Layer> preview);
    const std::shared_ptr<Layer>& preview() const { return preview_; }
    const std::shared_ptr<Button>& shutterButton() const { return shutter_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<View> viewfinder_ = std::make_shared<View>();
    std::shared_ptr<View> bar_ = std::make_shared<View>();
    std::shared_ptr<Button> shutter_ = std::make_shared<Button>();
    std::shared_ptr<Button> cancel_ = std::make_shared<Button>(ButtonType::System);
    std::shared_ptr<Layer> preview_;
};

} // namespace platform::ui
