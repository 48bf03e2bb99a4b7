#pragma once

#include "builder/screens/CustomViewStuff.h"
#include "platform/ui/views/ImageView.h"

namespace harrowmere {

// A picture on a free-form canvas that the user moves, pinches and turns, all at once. Its
// keyed archive holds the picture as PNG data under "image" and the turn-and-scale numbers;
// a restored one decodes the picture in the background and shows it when it is ready.
class RotatingImage : public platform::ui::ImageView, public CustomViewStuff {
public:
    // At the given frame with no picture, and its three recognisers; make it with make().
    static std::shared_ptr<RotatingImage> make(const platform::graphics::Rect& frame);
    // For the keyed unarchiver, which sets the frame and calls decode.
    RotatingImage() = default;

    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver) override;

private:
    // Clear background, interaction on, and the three recognisers in place of any others.
    void setUp();
};

} // namespace harrowmere
