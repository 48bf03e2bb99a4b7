/*
 * Drives gesture recognizers with a simulated finger and checks when their actions fire, in which
 * state, and which raw touch calls still reach the view underneath. The fixture hangs a recording
 * target view under a root view, and the finger sends its touches into that root. Recognizers
 * added through attach write each action into the test's own list as a state and a time. Times are
 * read from the main run loop, which moves forward as a test advances the clock or a timed gesture
 * plays out, so durations can be compared as numbers.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/events/LongPressGestureRecognizer.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/SwipeGestureRecognizer.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Point;
using graphics::Rect;

// Remembers which touch calls reached it, without passing them on.
class TouchRecordingView final : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&) override { calls.push_back("began"); }
    void touchesMoved(const TouchSet&) override { calls.push_back("moved"); }
    void touchesEnded(const TouchSet&) override { calls.push_back("ended"); }
    void touchesCancelled(const TouchSet&) override { calls.push_back("cancelled"); }
    // Grows over the whole test, so a test that checks a second gesture on its own clears it
    // first.
    std::vector<std::string> calls;
};

// Agrees to every pair it is asked about, so neither recognizer has to give way to the other.
class SimultaneousDelegate final : public GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

// An action call: the recogniser's state and the seconds since the test began.
struct Step {
    GestureState state;
    double time;
    friend bool operator==(const Step& left, const Step& right) {
        // Times are sums of doubles, and 0.2 + 0.5 + 0.1 does not come out as exactly 0.8, so they
        // match within a tiny tolerance. States must match exactly.
        return left.state == right.state && std::abs(left.time - right.time) < 1e-9;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Step's namespace.
// Without it a failed comparison would print raw bytes; the state is shown as its number.
void PrintTo(const Step& step, std::ostream* out) {
    *out << "{state " << static_cast<int>(step.state) << " at " << step.time << "}";
}

// The target covers 100 to 200 on both axes of the root, so a point such as {110, 120} is {10, 20}
// in the target's own coordinates.
class GestureRecognizerTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        start = RunLoop::main().now();
        root->addSubview(target);
    }

    // The action keeps a reference to steps, so the list must outlive the last touch sent to the
    // target. State and time are read inside the call, because the recognizer may already be back
    // to Possible once the finger's method returns.
    template <class Recognizer> std::shared_ptr<Recognizer> attach(std::vector<Step>& steps) {
        auto recognizer = std::make_shared<Recognizer>([this, &steps](GestureRecognizer& sender) {
            steps.push_back({sender.state(), RunLoop::main().now() - start});
        });
        target->addGestureRecognizer(recognizer);
        return recognizer;
    }

    double start = 0;

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 320, 480});
    std::shared_ptr<TouchRecordingView> target =
        std::make_shared<TouchRecordingView>(Rect{100, 100, 100, 100});
    // Must follow root, which it is built from: members initialise in declaration order.
    TouchInjector finger{root};
};

TEST_F(GestureRecognizerTest, TapIsRecognizedAtLiftOffAndTakesTheTouchFromTheView) {
    std::vector<Step> steps;
    Point location;
    const auto tap = attach<TapGestureRecognizer>(steps);
    // A second action beside the one from attach; both run for the same tap.
    tap->addAction([&](GestureRecognizer& sender) { location = sender.locationIn(target.get()); });

    EXPECT_EQ(finger.tap({110, 120}), target);
    EXPECT_EQ(steps, (std::vector<Step>{{GestureState::Recognized, 0}}));
    EXPECT_EQ(location, (Point{10, 20}));
    // Recognition at lift-off turns the view's touchesEnded into touchesCancelled. With
    // cancelsTouchesInView off, the same tap below reaches the view as an ordinary began and
    // ended.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(tap->state(), GestureState::Possible);

    tap->setCancelsTouchesInView(false);
    target->calls.clear();
    finger.tap(*target);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureRecognizerTest, TapFailsWhenTheFingerStrays) {
    std::vector<Step> steps;
    attach<TapGestureRecognizer>(steps);
    // Twenty points is further than a tap tolerates. As nothing is recognized, the view keeps its
    // touch and hears the full sequence up to ended.
    finger.pan({{110, 110}, {130, 110}}, 0.1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(GestureRecognizerTest, DoubleTapNeedsTheSecondTapSoonEnough) {
    std::vector<Step> steps;
    const auto doubleTap = attach<TapGestureRecognizer>(steps);
    doubleTap->setNumberOfTapsRequired(2);

    finger.tap(*target);
    clock().advance(0.2);
    finger.tap(*target);
    EXPECT_EQ(steps, (std::vector<Step>{{GestureState::Recognized, 0.2}}));

    steps.clear();
    finger.tap(*target);
    // Taps now fall at 0.2, 0.7 and 0.8 seconds. The gap of 0.5 is too long to make a pair, but
    // the tap at 0.7 counts as the first of a new one, so the tap at 0.8 completes it.
    clock().advance(0.5);
    finger.tap(*target);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(doubleTap->state(), GestureState::Possible);
    clock().advance(0.1);
    finger.tap(*target);
    EXPECT_EQ(steps, (std::vector<Step>{{GestureState::Recognized, 0.8}}));
}

TEST_F(GestureRecognizerTest, PanReportsTranslationAndVelocityAtEachStep) {
    std::vector<Step> steps;
    const auto pan = attach<PanGestureRecognizer>(steps);
    std::vector<Point> translations;
    std::vector<Point> velocities;
    pan->addAction([&](GestureRecognizer&) {
        translations.push_back(pan->translationIn(root.get()));
        velocities.push_back(pan->velocityIn(root.get()));
    });

    // Three moves share 1.5 seconds, so they land at 0.5, 1.0 and 1.5. The first covers 5 points,
    // too few to begin. At 1.0 the pan begins with a translation of 20 counted from the touch
    // down, not from where it began, and a velocity of (130 - 115) / 0.5 = 30. The last move gives
    // 40 / 0.5 = 80, and Ended repeats those values.
    finger.pan({{110, 110}, {115, 110}, {130, 110}, {130, 150}}, 1.5);
    EXPECT_EQ(steps,
              (std::vector<Step>{
                  {GestureState::Began, 1.0}, {GestureState::Changed, 1.5}, {GestureState::Ended, 1.5}}));
    EXPECT_EQ(translations, (std::vector<Point>{{20, 0}, {20, 40}, {20, 40}}));
    EXPECT_EQ(velocities, (std::vector<Point>{{30, 0}, {0, 80}, {0, 80}}));
}

TEST_F(GestureRecognizerTest, SetTranslationRebasesThePan) {
    std::vector<Point> translations;
    const auto pan = std::make_shared<PanGestureRecognizer>();
    // pan is captured by reference: a copied shared_ptr stored in the recognizer's own action
    // would make it keep itself alive.
    pan->addAction([&](GestureRecognizer&) {
        translations.push_back(pan->translationIn(root.get()));
        pan->setTranslation({0, 0}, root.get());
    });
    target->addGestureRecognizer(pan);
    finger.pan({{110, 110}, {125, 110}, {125, 130}, {135, 135}}, 0.3);
    // Each action resets the translation, so the next one reports only the movement since then: 15
    // right, 20 down, then {10, 5}. The final {0, 0} comes from Ended, which follows without a
    // further move.
    EXPECT_EQ(translations, (std::vector<Point>{{15, 0}, {0, 20}, {10, 5}, {0, 0}}));
}

TEST_F(GestureRecognizerTest, PanThatNeverMovesFarEnoughFails) {
    std::vector<Step> steps;
    attach<PanGestureRecognizer>(steps);
    // The finger moves 5 across and 2 down, about 5.4 points in all. A pan that never began sends
    // no Ended either.
    finger.pan({{110, 110}, {115, 112}}, 0.2);
    EXPECT_TRUE(steps.empty());
}

TEST_F(GestureRecognizerTest, LongPressBeginsAfterTheMinimumDurationOnTheClock) {
    std::vector<Step> steps;
    const auto press = attach<LongPressGestureRecognizer>(steps);
    press->setMinimumPressDuration(0.5);

    finger.longPress(*target, 0.3);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "ended"}));

    // The short press used up 0.3 seconds, so this one starts there: it begins at 0.3 + 0.5 = 0.8
    // and ends at lift-off, 0.3 + 0.8 = 1.1.
    finger.longPress(*target, 0.8);
    EXPECT_EQ(steps, (std::vector<Step>{{GestureState::Began, 0.8}, {GestureState::Ended, 1.1}}));

    // A finger that wanders off before the press is recognized fails it.
    steps.clear();
    finger.touchDown({150, 150});
    // The finger moves 25 points but stays inside the target, so distance is what fails the press,
    // not leaving the view. The one-second hold then exceeds the minimum duration and still brings
    // nothing.
    finger.touchMove({175, 150});
    RunLoop::main().runFor(1);
    finger.touchUp();
    EXPECT_TRUE(steps.empty());
}

TEST_F(GestureRecognizerTest, SwipeIsRecognizedOnlyInItsDirections) {
    std::vector<Step> steps;
    const auto swipe = attach<SwipeGestureRecognizer>(steps);

    // No direction has been set, so this half shows the default: Right is accepted, Left and Up
    // are not.
    finger.swipe(*target, swipeDirection::Left);
    finger.swipe(*target, swipeDirection::Up);
    EXPECT_TRUE(steps.empty());

    finger.swipe(*target, swipeDirection::Right);
    EXPECT_EQ(steps.size(), 1u);

    // Directions are flags, and a set of two accepts a swipe along either one. The count goes on
    // from the earlier swipe, from 1 to 3.
    swipe->setDirection(swipeDirection::Left | swipeDirection::Up);
    finger.swipe(*target, swipeDirection::Up);
    finger.swipe(*target, swipeDirection::Left);
    EXPECT_EQ(steps.size(), 3u);
    // A diagonal drifts too far off either axis.
    finger.swipe(*target, swipeDirection::Left | swipeDirection::Up);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(GestureRecognizerTest, OneGestureWinsUnlessADelegateLetsThemRunTogether) {
    std::vector<Step> panSteps;
    std::vector<Step> swipeSteps;
    const auto pan = attach<PanGestureRecognizer>(panSteps);
    // Built by hand because attach would add it to the target, while this one has to sit on the
    // ancestor. Its times are not relative to start; the test uses only the number of entries.
    const auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer& sender) {
        swipeSteps.push_back({sender.state(), RunLoop::main().now()});
    });
    root->addGestureRecognizer(swipe);

    finger.swipe(*target, swipeDirection::Right);
    EXPECT_FALSE(panSteps.empty());
    EXPECT_TRUE(swipeSteps.empty());

    const auto delegate = std::make_shared<SimultaneousDelegate>();
    // Consent from one side is enough: the pan has no delegate, yet both now act on the same
    // swipe.
    swipe->setDelegate(delegate);
    panSteps.clear();
    finger.swipe(*target, swipeDirection::Right);
    EXPECT_FALSE(panSteps.empty());
    EXPECT_EQ(swipeSteps.size(), 1u);
}

// Refuses from the view's side, with no delegate involved; the test then has a delegate refuse on
// a view that does not.
class RefusingView final : public View {
public:
    using View::View;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

TEST_F(GestureRecognizerTest, AViewOrDelegateThatRefusesMakesTheGestureFail) {
    std::vector<Step> steps;
    const auto refusing = std::make_shared<RefusingView>(Rect{0, 0, 50, 50});
    root->addSubview(refusing);
    refusing->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& sender) {
        steps.push_back({sender.state(), 0});
    }));
    finger.tap(*refusing);
    EXPECT_TRUE(steps.empty());

    // The override is private but is still reached, since access is checked against the base class
    // through which it is called.
    class Refuser final : public GestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    const auto refuser = std::make_shared<Refuser>();
    attach<TapGestureRecognizer>(steps)->setDelegate(refuser);
    finger.tap(*target);
    EXPECT_TRUE(steps.empty());
}

TEST_F(GestureRecognizerTest, DisabledRecognizersAndViewsOutsideTheRootGetNothing) {
    std::vector<Step> steps;
    attach<TapGestureRecognizer>(steps)->setEnabled(false);
    finger.tap(*target);
    EXPECT_TRUE(steps.empty());

    const auto stray = std::make_shared<View>(Rect{0, 0, 10, 10});
    // The view was never added under the root, so no view is hit and the tap returns null.
    EXPECT_EQ(finger.tap(*stray), nullptr);
}

TEST_F(GestureRecognizerTest, TouchesOfAPlainSubviewPassToItsSuperview) {
    const auto inner = std::make_shared<View>(Rect{10, 10, 20, 20});
    target->addSubview(inner);
    // The inner view covers 110 to 130 in the root, so it is the one hit. It does not handle
    // touches itself, and they travel up to the target, which records them.
    EXPECT_EQ(finger.tap({115, 115}), inner);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureRecognizerTest, TargetActionHoldsTheTargetWeakly) {
    struct Handler {
        // Takes the concrete recognizer type, so the handler can read tap settings without a cast.
        // The default requirement of one tap is what ends up in seen.
        void handle(TapGestureRecognizer& sender) { seen = sender.numberOfTapsRequired(); }
        int seen = 0;
    };
    auto handler = std::make_shared<Handler>();
    const auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget(handler, &Handler::handle);
    target->addGestureRecognizer(tap);
    finger.tap(*target);
    EXPECT_EQ(handler->seen, 1);

    // Drops the test's own reference. The tap that follows has no expectation and only has to
    // return normally.
    handler.reset();
    finger.tap(*target);
}

class TapCountingView final : public View {
public:
    using View::View;
    // Reads the first touch without a check, so the set must not be empty; the injector here sends
    // one finger at a time.
    void touchesBegan(const TouchSet& touches) override { tapCounts.push_back(touches.front()->tapCount()); }
    std::vector<int> tapCounts;
};

TEST_F(GestureRecognizerTest, QuickTapsInOnePlaceCountUpAndATouchDownCancelsATouchStillDown) {
    const auto counter = std::make_shared<TapCountingView>(Rect{0, 0, 50, 50});
    root->addSubview(counter);
    finger.tap({10, 10});
    clock().advance(0.1);
    finger.tap({12, 10});
    clock().advance(1);
    finger.tap({12, 10});
    clock().advance(0.1);
    finger.tap({48, 48}); // close enough in time, too far in place
    // The second tap is 0.1 seconds and 2 points from the first and counts 2. The third comes a
    // full second later and starts again at 1, as does the fourth, which lies more than 35 points
    // away on both axes.
    EXPECT_EQ(counter->tapCounts, (std::vector<int>{1, 2, 1, 1}));

    finger.touchDown({150, 150});
    // The first touch is still down, so it is cancelled before the new one begins. The single lift
    // then ends only the second.
    finger.touchDown({150, 150});
    finger.touchUp();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"began", "cancelled", "began", "ended"}));
}

class TextSink final : public View {
public:
    // Opts in to receiving typed text; a plain view declines first responder status.
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { typed += text; }
    std::string typed;
};

TEST_F(GestureRecognizerTest, TypingGoesToTheFirstResponder) {
    // With no first responder the text is discarded and the call reports false.
    EXPECT_FALSE(TouchInjector::type("lost"));
    const auto sink = std::make_shared<TextSink>();
    root->addSubview(sink);
    sink->becomeFirstResponder();
    EXPECT_TRUE(TouchInjector::type("hello"));
    EXPECT_EQ(sink->typed, "hello");
}

TEST_F(GestureRecognizerTest, AControlKeepsItsOwnSingleTapFromAnAncestorsTapRecogniser) {
    std::vector<Step> steps;
    attach<TapGestureRecognizer>(steps);
    auto button = std::make_shared<Button>(Rect{10, 10, 40, 40});
    int presses = 0;
    button->addAction(controlEvent::TouchUpInside, [&](Control&) { ++presses; });
    target->addSubview(button);

    finger.tap(*button);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(steps.empty());
    // This point is inside the target but outside the button, which covers 110 to 150, so the same
    // recognizer that stayed silent for the button's tap now fires.
    finger.tap({180, 180});
    EXPECT_EQ(steps.size(), 1u) << "elsewhere the ancestor's tap is recognised";
}

} // namespace
} // namespace platform::ui
