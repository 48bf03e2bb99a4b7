#pragma once

#include "builder/screens/CustomViewStuff.h"
#include "platform/ui/views/TextView.h"

namespace harrowmere {

// An editable text box on a free-form canvas that the user moves, pinches and turns, all at
// once. It never scrolls, and shows a border exactly while it is being edited. Its keyed
// archive holds the text view's own state and the turn-and-scale numbers.
class RotatingTextBox : public platform::ui::TextView, public CustomViewStuff {
public:
    static std::shared_ptr<RotatingTextBox> make(const platform::graphics::Rect& frame);
    // For the keyed unarchiver, which sets the frame and calls decode.
    RotatingTextBox() = default;

    // Not archived, read by nothing.
    double textViewx = 1;
    double textViewy = 1;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The transform with an extra offset, for callers that move the box by one.
    void updateTransformWithOffset(platform::graphics::Point translation) {
        updateTransform(*this, translation);
    }

    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver) override;

private:
    // No scrolling, clear background, the three recognisers added to the text view's own, and
    // the box the delegate of every one.
    void setUp();
};

} // namespace harrowmere
