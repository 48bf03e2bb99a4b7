#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

#include <memory>

namespace harrowmere {

// The application window, with two overlays above every screen: the floating back button of
// screens that hide the navigation bar, and the blinking recording indicator.
class VelkWindow : public platform::ui::Window {
public:
    static constexpr double backButtonFadeDuration = 0.5;
    static constexpr double recordingBlinkDuration = 1.0;

    VelkWindow();
    explicit VelkWindow(const platform::graphics::Rect& frame);
    ~VelkWindow() override;

    // The red "record" dot, transparent until it blinks.
    const std::shared_ptr<platform::ui::ImageView> recordingView;
    const std::shared_ptr<platform::ui::Button> backButton;
    // Guards against showing or hiding the back button twice.
    bool backButtonVisible = false;

    // Pops the navigation stack shown at the root, under the tab bar too, when it holds more
    // than one controller.
    void goToPreviousViewController();
    // Fades the back button in on top of the root controller's view, in that colour; a
    // button already shown keeps its colour.
    void showBackButtonWithColor(const platform::graphics::Color& color);
    void dontShowBackButton();

    // Blinks the indicator at the bottom left until it is removed.
    void displayRecordingBlinker();
    void removeRecordingBlinker();

    // The back button leaves with an old root controller's view that holds it.
    void willRemoveSubview(const std::shared_ptr<platform::ui::View>& subview) override;
};

} // namespace harrowmere
