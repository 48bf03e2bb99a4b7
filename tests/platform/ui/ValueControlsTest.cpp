/*
 * Operates value controls by injected touches and checks both the resulting value and how often
 * ValueChanged fires. A test builds a control, hands it to place(), which puts it in a
 * screen-sized root and starts the count, and then taps or drags in root coordinates. The activity
 * indicator takes no touches, so its test calls it directly.
 */
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/SegmentedControl.h"
#include "platform/ui/views/Slider.h"
#include "platform/ui/views/Switch.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

using graphics::Rect;

class ValueControlsTest : public testsupport::FreshHomeTest {
protected:
    // Adds the control to the screen and counts its ValueChanged events.
    void place(const std::shared_ptr<Control>& control) {
        root->addSubview(control);
        control->addAction(controlEvent::ValueChanged, [this](Control&) { ++changes; });
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    // Built from root, so it must stay declared after it: members are initialised in declaration
    // order.
    TouchInjector finger{root};
    int changes = 0;
};

TEST_F(ValueControlsTest, SwitchFlipsOnTapButNotInCode) {
    auto toggle = std::make_shared<Switch>(Rect{10, 10, 100, 100});
    place(toggle);
    // The 100 by 100 size asked for is ignored; a switch keeps its standard size.
    EXPECT_EQ(toggle->frame().size, (graphics::Size{Switch::standardWidth, Switch::standardHeight}));
    finger.tap(*toggle);
    EXPECT_TRUE(toggle->isOn());
    // Setting the value in code, even animated, fires no event, so the count stays at the tap's 1.
    toggle->setOn(false, true);
    EXPECT_EQ(changes, 1);
    toggle->setEnabled(false);
    finger.tap(*toggle);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ValueControlsTest, SliderFollowsTheFingerWithinItsRange) {
    auto slider = std::make_shared<Slider>(Rect{0, 100, 228, 31});
    slider->setMinimumValue(10);
    slider->setMaximumValue(20);
    place(slider);
    EXPECT_EQ(slider->value(), 10);
    // x 114 is the middle of the 228-point slider, which gives 15, halfway between 10 and 20.
    finger.pan({{14, 115}, {60, 115}, {114, 115}}, 0.2);
    EXPECT_DOUBLE_EQ(slider->value(), 15);
    EXPECT_GT(changes, 0);

    const int continuous = changes;
    slider->setContinuous(false);
    // The drag ends at x 300, past the slider's right edge at 228, yet the slider goes on
    // following it. With continuous off, the whole drag adds one event.
    finger.pan({{114, 115}, {300, 115}}, 0.2);
    EXPECT_DOUBLE_EQ(slider->value(), 20) << "kept at the maximum";
    EXPECT_EQ(changes, continuous + 1) << "one report at lift-off";
    slider->setValue(99);
    EXPECT_DOUBLE_EQ(slider->value(), 20);
}

TEST_F(ValueControlsTest, PageControlStepsTowardsTheTappedSide) {
    auto pages = std::make_shared<PageControl>(Rect{0, 200, 375, 37});
    pages->setNumberOfPages(3);
    place(pages);
    // x 300 lies right of the middle at 187.5, so the taps go from page 0 to 1 to 2, and the third
    // has nowhere to go.
    finger.tap({300, 218});
    finger.tap({300, 218});
    finger.tap({300, 218});
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(changes, 2) << "no change past the last page";
    finger.tap({20, 218});
    EXPECT_EQ(pages->currentPage(), 1);
    // Page 1 no longer exists once a single page is left, so the current page drops to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ValueControlsTest, SegmentedControlSelectsTheTappedSegment) {
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"Recent", "Low", "High"});
    segments->setFrame({0, 300, 300, SegmentedControl::standardHeight});
    place(segments);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
    // Three segments share 300 points, 100 each, so x 250 falls in index 2. Tapping the selected
    // segment again reports nothing.
    finger.tap({250, 310});
    finger.tap({250, 310});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 1);
    // The selection stays with its segment: inserting before it moves the index from 2 to 3.
    // Removing that segment then clears the selection instead of passing it to a neighbour.
    segments->insertSegment("First", 0);
    EXPECT_EQ(segments->selectedSegmentIndex(), 3);
    EXPECT_EQ(segments->titleForSegment(3), "High");
    segments->removeSegment(3);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);
}

TEST_F(ValueControlsTest, ActivityIndicatorHidesWhileStoppedUnlessToldNotTo) {
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Takes effect at once on a spinner that is already stopped.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->color(), graphics::colors::white);
    spinner->setColor(graphics::colors::black);
    EXPECT_EQ(spinner->color(), graphics::colors::black);
    EXPECT_EQ(spinner->sizeThatFits({}), (graphics::Size{37, 37}));
}

} // namespace
} // namespace platform::ui
