/*
 * Checks how a container turns its constraints into a subview's frame, first as plain arithmetic
 * and then inside an animation. The constraints go to the container, which holds a bar and a
 * label, and the bar's frame is read once a layout has run. The layout helper marks the container
 * first, so that asking for layout has work to do.
 */
#include "platform/ui/views/LayoutConstraint.h"

#include "platform/ui/events/Animation.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Rect;
using Attribute = LayoutAttribute;

class LayoutConstraintTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<View> container = std::make_shared<View>(Rect{0, 0, 200, 100});
    std::shared_ptr<View> bar = std::make_shared<View>(Rect{10, 10, 20, 20});
    std::shared_ptr<View> label = std::make_shared<View>(Rect{0, 0, 50, 10});

    void SetUp() override {
        FreshHomeTest::SetUp();
        container->addSubview(bar);
        container->addSubview(label);
    }
    void layOut() {
        container->setNeedsLayout();
        container->layoutIfNeeded();
    }
};

TEST_F(LayoutConstraintTest, EachAxisKeepsWhatItsConstraintsLeaveOpen) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<LayoutConstraint>> constraints;
        Rect expected;
    };
    // Frames are x, y, width, height. Bottom 100 less height 30 gives y 70. Left 5 and right 200 -
    // 5 = 195 give width 190. Centre 50 * 0.5 + 10 = 35, less half of 20, gives y 25. Label bottom
    // 10 + 2 gives y 12, and 0.25 * 200 gives width 50.
    const std::vector<Case> cases{
        {"a height alone keeps the top edge",
         {LayoutConstraint::fixed(bar, Attribute::Height, 40)},
         {10, 10, 20, 40}},
        {"a bottom edge with a height grows upwards",
         {LayoutConstraint::relating(bar, Attribute::Bottom, container, Attribute::Bottom),
          LayoutConstraint::fixed(bar, Attribute::Height, 30)},
         {10, 70, 20, 30}},
        {"both edges fix the size",
         {LayoutConstraint::relating(bar, Attribute::Left, container, Attribute::Left, 1, 5),
          LayoutConstraint::relating(bar, Attribute::Right, container, Attribute::Right, 1, -5)},
         {5, 10, 190, 20}},
        {"a centre with a multiplier moves the view and keeps its size",
         {LayoutConstraint::relating(bar, Attribute::CenterY, container, Attribute::CenterY, 0.5, 10)},
         {10, 25, 20, 20}},
        {"a sibling's edge is read from its frame",
         {LayoutConstraint::relating(bar, Attribute::Top, label, Attribute::Bottom, 1, 2),
          LayoutConstraint::relating(bar, Attribute::Width, container, Attribute::Width, 0.25)},
         {10, 12, 50, 20}},
    };
    for (const auto& test : cases) {
        // Whatever the constraints leave open comes from the current frame, so each case must
        // start from the same one.
        bar->setFrame({10, 10, 20, 20});
        for (const auto& constraint : test.constraints) {
            container->addConstraint(constraint);
        }
        layOut();
        EXPECT_EQ(bar->frame(), test.expected) << test.name;
        // A constraint left behind would act on the next case as well.
        for (const auto& constraint : test.constraints) {
            container->removeConstraint(*constraint);
        }
    }
}

TEST_F(LayoutConstraintTest, ANewConstantLaidOutInsideAnAnimationAnimatesTheFrame) {
    const auto height = LayoutConstraint::fixed(bar, Attribute::Height, 0);
    container->addConstraint(height);
    layOut();
    EXPECT_EQ(bar->frame().height(), 0);

    // The new constant marks the container; running that layout inside the block is what animates
    // the change.
    height->setConstant(50);
    EXPECT_TRUE(container->needsLayout());
    std::vector<bool> ends;
    animate(
        0.4, [&] { container->layoutIfNeeded(); }, [&](bool finished) { ends.push_back(finished); });
    // The frame holds its final value at once, while the layer is still animating towards it.
    EXPECT_EQ(bar->frame().height(), 50);
    EXPECT_TRUE(bar->layer().hasAnimations());
    clock().advance(0.4);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

} // namespace
} // namespace platform::ui
