#pragma once

#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/VelkDrawing.h"
#include "foundation/VelkCircleView.h"
#include "foundation/VelkColorSelector.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform::ui

namespace harrowmere {

// Drawing mode on one drawing sheet of a free-form screen: drags become smoothed strokes whose
// width follows the finger's speed, taps become dots, each drawn on the sheet at once. Two round
// buttons in the sheet's bottom-right corner open the colour selector and end drawing mode;
// ending it takes both buttons away and leaves the sheet's picture, which then takes no
// touches. Main thread only.
class UltimateHomeScreenDrawingViewController
    : public VelkColorSelectorDelegate,
      public std::enable_shared_from_this<UltimateHomeScreenDrawingViewController> {
public:
    static constexpr double buttonSide = 50;
    static constexpr double baseWidth = 13;

    // Starts drawing mode on `canvas`, which must already lie in a superview (the program stops
    // otherwise); `parent` presents the colour selector.
    static std::shared_ptr<UltimateHomeScreenDrawingViewController>
    make(const std::shared_ptr<UltimateHomeScreenDrawingView>& canvas,
         const std::shared_ptr<platform::ui::ViewController>& parent);

    platform::graphics::Color color = platform::graphics::colors::black;
    double width = baseWidth;
    bool isPresented = false;
    // The finished strokes, one composed command each, and the dots, in the order drawn.
    std::vector<std::shared_ptr<const VelkDrawCommand>> commandQueue;

    const std::shared_ptr<VelkCircleView>& colorButton() const { return colorButton_; }
    const std::shared_ptr<VelkCircleImageView>& exitButton() const { return exitButton_; }

    // Ends drawing mode.
    void dismissColorButton();
    void colorButtonTapped();
    void handlePan(platform::ui::PanGestureRecognizer& recognizer);
    void handleTap(platform::ui::TapGestureRecognizer& recognizer);
    void willDismissWithColor(std::optional<platform::graphics::Color> chosen) override;

    UltimateHomeScreenDrawingViewController(std::shared_ptr<UltimateHomeScreenDrawingView> canvas,
                                            std::weak_ptr<platform::ui::ViewController> parent);

private:
    void attachGestureRecognizers(platform::ui::View& view);
    void showColorButton();
    void addLineSegment(platform::graphics::Point point, platform::graphics::Point velocity);
    void commitLineStroke();
    void draw(std::shared_ptr<const VelkDrawCommand> command);

    std::shared_ptr<UltimateHomeScreenDrawingView> canvas_;
    std::weak_ptr<platform::ui::ViewController> parentViewController_;
    std::weak_ptr<platform::ui::View> drawingView_;
    std::shared_ptr<VelkCircleView> colorButton_ = std::make_shared<VelkCircleView>();
    std::shared_ptr<VelkCircleImageView> exitButton_ = std::make_shared<VelkCircleImageView>();

    platform::graphics::Point lastPoint_;
    std::shared_ptr<VelkComposedCommand> lineStrokeCommand_;
    std::optional<VelkSegment> lastSegment_;
    platform::graphics::Point lastVelocity_;
    std::optional<double> lastWidth_;
};

} // namespace harrowmere
