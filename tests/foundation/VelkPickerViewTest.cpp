/*
 * Shows the picker overlay on a plain 375 by 667 view and checks its layout, what Done reports and
 * how the overlay leaves. The overlay is laid out before a test looks at it, and the test clock is
 * moved by hand to follow its removal. A last test covers the corner radius of the two circle
 * views.
 */
#include "foundation/VelkPickerView.h"

#include "foundation/VelkCircleView.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Rect;
using platform::ui::View;

// Keeps the reported names in order, so a test can see both what was chosen and that nothing was.
class RecordingPickerDelegate final : public VelkPickerViewDelegate {
public:
    std::vector<std::string> chosen;
    void selectedItem(const std::string& itemName) override { chosen.push_back(itemName); }
};

class VelkPickerViewTest : public fixtures::SystemFixture {
protected:
    // Both views are laid out explicitly, so the frames are settled before a test compares them or
    // taps a button.
    std::shared_ptr<VelkPickerView> show(const Rect& frame, std::vector<std::string> list) {
        auto overlay = VelkPickerView::make(frame, std::move(list));
        screen->addSubview(overlay);
        screen->layoutIfNeeded();
        overlay->layoutIfNeeded();
        return overlay;
    }

    std::shared_ptr<View> screen = std::make_shared<View>(Rect{{0, 0}, {375, 667}});
    // Built from screen, so it must stay declared after it: members are initialised in order of
    // declaration.
    platform::ui::TouchInjector touches{screen};
    std::shared_ptr<RecordingPickerDelegate> delegate = std::make_shared<RecordingPickerDelegate>();
};

TEST_F(VelkPickerViewTest, DimsTheScreenUnderAWheelOfTextsWithADoneButtonAboveIt) {
    const auto overlay = show({{0, 0}, {375, 667}}, {"Bars", "Cafes", "Parks"});
    ASSERT_EQ(overlay->subviews().size(), 3u);
    const auto& backdrop = overlay->subviews()[0];
    EXPECT_EQ(backdrop->frame(), (Rect{{0, 0}, {375, 667}}));
    EXPECT_EQ(backdrop->backgroundColor(), platform::graphics::colors::black);
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 0.5);

    EXPECT_EQ(overlay->subviews()[1], overlay->pickerView);
    // The wheel takes the bottom 45 percent: on a height of 667 it starts at 366.85 and is 300.15
    // high.
    EXPECT_EQ(overlay->pickerView->frame(), (Rect{{0, 0.55 * 667}, {375, 0.45 * 667}}));
    EXPECT_EQ(overlay->pickerView->backgroundColor(), platform::graphics::colors::white);
    EXPECT_EQ(overlay->pickerView->numberOfRowsInComponent(0), 3);
    EXPECT_DOUBLE_EQ(overlay->pickerView->rowHeightForComponent(0), 75);

    const auto done = overlay->doneButton();
    EXPECT_EQ(overlay->subviews()[2], done);
    // The top edge lies 2 points above the wheel, at 364.85. With a height of 50 the button
    // overlaps the wheel, so it has to come after it in the subview list to be drawn in front.
    EXPECT_EQ(done->frame(), (Rect{{5, 667 - 0.45 * 667 - 2}, {50, 50}}));
    EXPECT_EQ(done->title(platform::ui::controlState::Normal), "Done");
    EXPECT_EQ(done->titleColor(platform::ui::controlState::Normal),
              (platform::graphics::Color{0.015317707, 0.6235192, 1, 1}));

    EXPECT_EQ(overlay->toolBar->superview(), overlay->pickerView);
    EXPECT_EQ(overlay->toolBar->barStyle(), platform::ui::BarStyle::Black);
    EXPECT_EQ(overlay->toolBar->frame(), (Rect{{0, 0}, {375, 44}}));
}

TEST_F(VelkPickerViewTest, TheBackdropTakesTheOverlaysOriginToo) {
    const auto overlay = show({{10, 20}, {300, 400}}, {"A"});
    EXPECT_EQ(overlay->subviews()[0]->frame(), (Rect{{10, 20}, {300, 400}}));
}

TEST_F(VelkPickerViewTest, DoneHandsOnTheSelectedTextAndSlidesTheOverlayAway) {
    const auto overlay = show({{0, 0}, {375, 667}}, {"Bars", "Cafes", "Parks"});
    overlay->delegate = delegate;
    overlay->pickerView->selectRow(2, 0, false);
    touches.tap(*overlay->doneButton());

    EXPECT_EQ(delegate->chosen, std::vector<std::string>{"Parks"});
    // The end position is set at once: 366.85 plus half the height, 333.5, gives 700.35, which is
    // below the bottom edge at 667. Removal waits for the clock, and the overlay is still attached
    // at 0.29 seconds and gone at 0.30.
    EXPECT_DOUBLE_EQ(overlay->pickerView->frame().origin.y, 0.55 * 667 + 0.5 * 667);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0);
    clock().advance(0.29);
    EXPECT_EQ(overlay->superview(), screen);
    clock().advance(0.01);
    EXPECT_EQ(overlay->superview(), nullptr);
}

// One round has a text but no delegate, the other a delegate but no texts. Neither may stop the
// overlay from leaving, and the empty list must report no name at all.
TEST_F(VelkPickerViewTest, WithoutADelegateOrAnyTextDoneStillTakesTheOverlayAway) {
    for (const bool withDelegate : {false, true}) {
        SCOPED_TRACE(withDelegate);
        const auto overlay = show({{0, 0}, {375, 667}}, withDelegate ? std::vector<std::string>{}
                                                                     : std::vector<std::string>{"Bars"});
        if (withDelegate) {
            overlay->delegate = delegate;
        }
        overlay->doneTapped();
        clock().advance(0.3);
        EXPECT_EQ(overlay->superview(), nullptr);
    }
    EXPECT_TRUE(delegate->chosen.empty());
}

// The circle view is wider than it is high, so a radius of 10 can come from the height of 20 but
// not from the width of 40.
TEST(VelkCircleViewTest, TheCornerRadiusIsHalfTheHeight) {
    const auto circle = std::make_shared<VelkCircleView>(Rect{{0, 0}, {40, 20}});
    const auto image = std::make_shared<VelkCircleImageView>(Rect{{0, 0}, {30, 30}});
    circle->layoutIfNeeded();
    image->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(circle->layer().cornerRadius(), 10);
    EXPECT_DOUBLE_EQ(image->layer().cornerRadius(), 15);
}

} // namespace
} // namespace harrowmere
