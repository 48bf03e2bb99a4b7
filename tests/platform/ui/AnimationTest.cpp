#include "platform/ui/events/Animation.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace platform::ui {
namespace {

using graphics::AffineTransform;
using graphics::Rect;

class Root final : public View {
public:
    using View::View;
    bool isWindow() const override { return true; }
};

class AnimationTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        window->addSubview(view);
    }

    // Each completion's answer, in order.
    AnimationCompletion recordInto(std::vector<bool>& answers) {
        return [&answers](bool finished) { answers.push_back(finished); };
    }

    std::shared_ptr<Root> window = std::make_shared<Root>(Rect{0, 0, 320, 480});
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
};

TEST_F(AnimationTest, ChangesApplyAtOnceAndTheCompletionWaitsForDelayPlusDuration) {
    std::vector<bool> answers;
    animate(
        0.5, 0.25, {}, [&] { view->setAlpha(0.2); }, recordInto(answers));
    EXPECT_DOUBLE_EQ(view->alpha(), 0.2);
    EXPECT_TRUE(AnimationTracker::shared().hasFiniteAnimationsPending());

    clock().advance(0.7);
    EXPECT_TRUE(answers.empty());
    clock().advance(0.05);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FALSE(AnimationTracker::shared().hasFiniteAnimationsPending());
    EXPECT_FALSE(view->layer().hasAnimations());
}

TEST_F(AnimationTest, AutoreverseTakesTwiceTheDuration) {
    std::vector<bool> answers;
    animate(
        0.3, 0, {.autoreverse = true},
        [&] {
            view->setCenter({10, 10});
        },
        recordInto(answers));
    clock().advance(0.5);
    EXPECT_TRUE(answers.empty());
    clock().advance(0.1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, RepeatingAnimationRunsUntilItsLayerAnimationsAreRemoved) {
    std::vector<bool> answers;
    animate(
        1.0, 0, {.repeat = true, .autoreverse = true}, [&] { view->setAlpha(0.5); }, recordInto(answers));
    clock().advance(60);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(view->layer().hasAnimations());
    EXPECT_FALSE(AnimationTracker::shared().hasFiniteAnimationsPending());

    view->layer().removeAllAnimations();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_FALSE(view->layer().hasAnimations());
}

TEST_F(AnimationTest, LeavingTheWindowCutsTheAnimationsOfTheWholeSubtreeOff) {
    const auto child = std::make_shared<View>();
    view->addSubview(child);
    std::vector<bool> answers;
    animate(
        1.0, 0, {.repeat = true}, [&] { child->setAlpha(0.5); },
        [&](bool finished) {
            answers.push_back(finished);
            child->setAlpha(0);
        });
    view->removeFromSuperview();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_DOUBLE_EQ(child->alpha(), 0);

    clock().advance(5);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AnimationTest, AnimatedViewsTakeNoTouchesUnlessTheAnimationAllowsThem) {
    animate(0.5, [&] { view->setAlpha(0.9); });
    EXPECT_EQ(window->hitTest({50, 50}), window);
    clock().advance(0.5);
    EXPECT_EQ(window->hitTest({50, 50}), view);

    animate(0.5, 0, {.allowUserInteraction = true}, [&] { view->setAlpha(0.8); });
    EXPECT_EQ(window->hitTest({50, 50}), view);
}

TEST_F(AnimationTest, NestedAnimationsKeepTheirOwnViewsAndTimes) {
    const auto other = std::make_shared<View>();
    window->addSubview(other);
    std::vector<bool> outer;
    std::vector<bool> inner;
    animate(
        1.0,
        [&] {
            view->setAlpha(0.5);
            animate(
                0.2, [&] { other->setAlpha(0.5); }, recordInto(inner));
        },
        recordInto(outer));
    other->layer().removeAllAnimations();
    EXPECT_EQ(inner, (std::vector<bool>{false}));
    EXPECT_TRUE(outer.empty());
    clock().advance(1.0);
    EXPECT_EQ(outer, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, ViewTransitionsAreRecordedOnTheView) {
    std::vector<bool> answers;
    bool changed = false;
    transition(
        *view, 0.75, ViewTransitionKind::FlipFromRight, {}, [&] { changed = true; }, recordInto(answers));
    EXPECT_TRUE(changed);
    EXPECT_EQ(view->transitions(), (std::vector<ViewTransition>{{ViewTransitionKind::FlipFromRight, 0.75}}));
    clock().advance(0.75);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, BeginCommitBlocksAnimateTheirChangesWithTheirSettings) {
    beginAnimations();
    setAnimationDuration(0.75);
    setAnimationTransition(ViewTransitionKind::CurlUp, *view);
    commitAnimations();
    EXPECT_EQ(view->transitions(), (std::vector<ViewTransition>{{ViewTransitionKind::CurlUp, 0.75}}));

    beginAnimations();
    view->setTransform(AffineTransform::scale(0.01, 0.01));
    setAnimationDuration(0.5);
    view->setTransform(AffineTransform::scale(1, 1));
    commitAnimations();
    EXPECT_TRUE(view->transform().isIdentity());
    clock().advance(0.75);
    EXPECT_FALSE(AnimationTracker::shared().hasFiniteAnimationsPending());
}

TEST_F(AnimationTest, LayerTransitionsAreRecordedWithTheirKeyAndRunForTheirDuration) {
    view->layer().addTransition(
        {.type = LayerTransitionType::Push, .subtype = LayerTransitionSubtype::FromTop, .duration = 0.35},
        "Animate");
    const std::vector<LayerTransition> expected{{LayerTransitionType::Push, LayerTransitionSubtype::FromTop,
                                                 0.35, TimingFunction::Default, "Animate"}};
    EXPECT_EQ(view->layer().transitions(), expected);
    EXPECT_TRUE(AnimationTracker::shared().hasFiniteAnimationsPending());
    clock().advance(0.35);
    EXPECT_FALSE(AnimationTracker::shared().hasFiniteAnimationsPending());
}

TEST_F(AnimationTest, PropertyAnimationsRunForEveryRepetitionAndLeaveTheModelValue) {
    const Rect before = view->frame();
    view->layer().addAnimation({.keyPath = "position",
                                .fromValue = {40, 50},
                                .toValue = {60, 50},
                                .duration = 0.07,
                                .repeatCount = 4,
                                .autoreverses = true},
                               "position");
    const auto* added = view->layer().animationForKey("position");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->toValue, (graphics::Point{60, 50}));
    EXPECT_EQ(view->frame(), before);
    clock().advance(0.55);
    EXPECT_TRUE(view->layer().hasAnimations()) << "four swings out and back take 0.56 s";
    clock().advance(0.02);
    EXPECT_FALSE(view->layer().hasAnimations());
    EXPECT_EQ(view->layer().animationForKey("shake"), nullptr);
}

} // namespace
} // namespace platform::ui
