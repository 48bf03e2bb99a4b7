/*
 * Switches the editor's tool buttons on and off and decides whether a finger pans the image or
 * paints on it. A button keeps its state in isSet, and the scroll view reads that flag on the
 * brush and the eraser through its weak link to the editor. A stroke begins with a point stored in
 * the canvas, grows with the moves and ends by clearing isMoving, which tells a drag from a tap.
 */
#include "addons/ImageEditorControls.h"

#include "addons/ImageEditor.h"
#include "addons/VelkFileManager.h"
#include "foundation/ImageExtensions.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/Touch.h"
#include "platform/ui/views/ImageView.h"

namespace harrowmere {

platform::graphics::Color editorAccentColor() {
    return VelkFileManager::shared().assetColor.value_or(platform::graphics::Color{0, 1, 0, 1});
}

void ShadowedButton::didMoveToSuperview() {
    Button::didMoveToSuperview();
    // A later move to another superview must not register the target again, or one tap would flip
    // the button twice and leave it as it was.
    if (!listening_ && superview() != nullptr) {
        listening_ = true;
        addTarget(platform::sharedFrom(*this), &ShadowedButton::toggleEnabled,
                  platform::ui::controlEvent::TouchUpInside);
    }
}

void ShadowedButton::tintIcon() {
    if (const auto icon = image(platform::ui::controlState::Normal)) {
        setImage(colored(*icon, isSet ? platform::graphics::colors::black : editorAccentColor()),
                 platform::ui::controlState::Normal);
    }
}

void ShadowedButton::toggleEnabled() {
    isSet = !isSet;
    setBackgroundColor(isSet ? editorAccentColor() : platform::graphics::colors::black);
    tintIcon();
}

void ShadowedButton::layoutSubviews() {
    Button::layoutSubviews();
    layer().setCornerRadius(1);
    tintIcon();
}

bool CustomScroll::gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) {
    const auto editor = vc.lock();
    if (dynamic_cast<platform::ui::PanGestureRecognizer*>(&recognizer) == nullptr || editor == nullptr) {
        return ScrollView::gestureRecognizerShouldBegin(recognizer);
    }
    // Refusing the pan while a tool is on leaves the finger's moves to the touch handlers below.
    return !editor->brush->isSet && !editor->eraser->isSet;
}

bool CustomScroll::forwardsToCanvas(const platform::ui::TouchSet& touches) const {
    const auto editor = vc.lock();
    // A set of two or more touches is not forwarded, so fingers that move together add no stroke.
    return editor != nullptr && touches.size() == 1 && (editor->brush->isSet || editor->eraser->isSet) &&
           editor->drawingView->canDraw;
}

void CustomScroll::touchesBegan(const platform::ui::TouchSet& touches) {
    ScrollView::touchesBegan(touches);
    if (forwardsToCanvas(touches)) {
        auto& canvas = *vc.lock()->drawingView;
        canvas.lastPoint = touches.front()->locationIn(&canvas);
    }
}

void CustomScroll::touchesMoved(const platform::ui::TouchSet& touches) {
    ScrollView::touchesMoved(touches);
    if (forwardsToCanvas(touches)) {
        auto& canvas = *vc.lock()->drawingView;
        canvas.isMoving = true;
        canvas.addStroke(touches.front()->locationIn(&canvas));
    }
}

void CustomScroll::touchesEnded(const platform::ui::TouchSet& touches) {
    ScrollView::touchesEnded(touches);
    if (forwardsToCanvas(touches)) {
        auto& canvas = *vc.lock()->drawingView;
        // A touch that never moved still paints, with one stroke at the point where it began.
        if (!canvas.isMoving) {
            canvas.addStroke(canvas.lastPoint);
        }
        canvas.isMoving = false;
    }
}

} // namespace harrowmere
