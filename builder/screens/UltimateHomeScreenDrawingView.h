#pragma once

#include "builder/screens/VelkDrawing.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <optional>

namespace harrowmere {

// The transparent sheet a finger draws on, over the visible part of a free-form canvas. What
// was drawn is one picture of the view's bounds at one pixel a point (buffer), shown as the
// layer's contents and archived as PNG data under "buffer"; a restored sheet shows it once it
// has been decoded in the background. It takes no touches unless a drawing panel switches
// them on.
class UltimateHomeScreenDrawingView : public platform::ui::View,
                                      public VelkCanvas,
                                      public VelkDrawCommandReceiver {
public:
    UltimateHomeScreenDrawingView();

    const std::optional<platform::graphics::Image>& buffer() const { return buffer_; }

    // Only while commands run; anything else is a programming error that stops the program.
    platform::graphics::Canvas& ctx() override;
    void reset() override;
    // Draws the commands over the picture so far and shows the result; a sheet without area
    // draws nothing.
    void execute(const std::vector<std::shared_ptr<const VelkDrawCommand>>& commands) override;

    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver) override;

private:
    void setUp();
    void show(std::optional<platform::graphics::Image> picture);

    std::optional<platform::graphics::Image> buffer_;
    platform::graphics::Canvas* context_ = nullptr;
};

} // namespace harrowmere
