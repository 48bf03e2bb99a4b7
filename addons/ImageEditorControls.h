#pragma once

#include "platform/ui/views/Button.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>

namespace harrowmere {

class ImageEditor;

// A tool button of the pixel editor: on (accent background, black icon) or off (black
// background, accent icon); each tap flips it before the editor hears the tap.
class ShadowedButton : public platform::ui::Button {
public:
    using Button::Button;

    bool isSet = false;

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    void toggleEnabled();

private:
    void tintIcon();
    bool listening_ = false;
};

// The accent colour of the editor's controls: the add-on's, else green.
platform::graphics::Color editorAccentColor();

// The editor's zooming scroll view: while the brush or the eraser is on, one finger draws
// instead of panning, and single touches that reach the scroll view go on to the canvas.
class CustomScroll : public platform::ui::ScrollView {
public:
    using ScrollView::ScrollView;

    std::weak_ptr<ImageEditor> vc;

    bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;
    void touchesBegan(const platform::ui::TouchSet& touches) override;
    void touchesMoved(const platform::ui::TouchSet& touches) override;
    void touchesEnded(const platform::ui::TouchSet& touches) override;

private:
    bool forwardsToCanvas(const platform::ui::TouchSet& touches) const;
};

} // namespace harrowmere
