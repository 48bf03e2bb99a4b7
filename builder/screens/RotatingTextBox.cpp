/*
 * Builds and restores the box through one shared setup step, which needs a shared pointer to own
 * the object already, since it hands that pointer to the recognisers. Focus changes drive the
 * border, and the archive methods put the turn-and-scale numbers beside the text view's own state.
 */
#include "builder/screens/RotatingTextBox.h"

#include "platform/core/SharedFromThis.h"

namespace harrowmere {

std::shared_ptr<RotatingTextBox> RotatingTextBox::make(const platform::graphics::Rect& frame) {
    auto box = std::make_shared<RotatingTextBox>();
    box->setFrame(frame);
    box->setTransform(platform::graphics::AffineTransform::identity());
    box->layer().setBorderWidth(0);
    box->setUp();
    return box;
}

void RotatingTextBox::setUp() {
    setScrollEnabled(false);
    setBackgroundColor(platform::graphics::colors::clear);
    const auto self = platform::sharedFrom(*this);
    const auto delegate = std::static_pointer_cast<platform::ui::GestureRecognizerDelegate>(self);
    addTurnScaleAndMoveRecognizers(self, delegate);
    for (const auto& recognizer : gestureRecognizers()) {
        recognizer->setDelegate(delegate);
    }
}

bool RotatingTextBox::becomeFirstResponder() {
    TextView::becomeFirstResponder();
    layer().setBorderWidth(1);
    return true;
}

bool RotatingTextBox::resignFirstResponder() {
    TextView::resignFirstResponder();
    layer().setBorderWidth(0);
    return true;
}

void RotatingTextBox::encode(platform::KeyedArchiver& archiver) const {
    TextView::encode(archiver);
    encodeNumbers(archiver);
}

void RotatingTextBox::decode(platform::KeyedUnarchiver& unarchiver) {
    TextView::decode(unarchiver);
    // Follows the base decode, so that scrolling off and the clear background replace whatever the
    // text view restored.
    setUp();
    decodeNumbers(unarchiver);
}

} // namespace harrowmere
