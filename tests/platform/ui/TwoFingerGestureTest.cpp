/*
 * Plays injected touches to gesture recognizers and checks what they report. The fixture puts a
 * 200-point target inside a 400-point root; recognizers sit on the target, while TouchInjector
 * works through the root in root coordinates. Pinch, rotation and pan callbacks append to lists,
 * so a test reads a gesture afterwards as a sequence. Those lists keep growing until a test clears
 * them.
 */
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/PinchGestureRecognizer.h"
#include "platform/ui/events/RotationGestureRecognizer.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace platform::ui {
namespace {

// Lets every gesture run together, as the canvas elements do.
class Together final : public GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

// One callback, copied as it ran, because the recognizer's state, reading and touch count change
// as the gesture goes on.
struct Step {
    GestureState state;
    double value;
    std::size_t touches;
};

class TwoFingerGestureTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        root = std::make_shared<View>(graphics::Rect{0, 0, 400, 400});
        target = std::make_shared<View>(graphics::Rect{100, 100, 200, 200});
        root->addSubview(target);
    }
    // Attaches a Recognizer to the target and records a Step for every callback. The caller names
    // the recognizer type, and reading picks the one number to keep from the sender. The cast back
    // holds because this callback is given only to the Recognizer built here.
    template <class Recognizer, class Reading> std::vector<Step>& follow(Reading reading) {
        auto recognizer = std::make_shared<Recognizer>([this, reading](GestureRecognizer& sender) {
            steps.push_back(
                {sender.state(), reading(static_cast<Recognizer&>(sender)), sender.numberOfTouches()});
        });
        recognizer->setDelegate(together);
        target->addGestureRecognizer(recognizer);
        return steps;
    }

    std::shared_ptr<View> root;
    std::shared_ptr<View> target;
    std::shared_ptr<Together> together = std::make_shared<Together>();
    std::vector<Step> steps;
};

TEST_F(TwoFingerGestureTest, APinchScalesByTheFingersDistanceAndEndsWhenOneLifts) {
    follow<PinchGestureRecognizer>([](PinchGestureRecognizer& pinch) { return pinch.scale(); });
    TouchInjector(root).pinch({200, 200}, 2);
    ASSERT_GE(steps.size(), 3U);
    EXPECT_EQ(steps.front().state, GestureState::Began);
    EXPECT_EQ(steps[1].state, GestureState::Changed);
    EXPECT_EQ(steps.back().state, GestureState::Ended);
    EXPECT_EQ(steps.back().touches, 1U) << "the second finger has lifted";
    EXPECT_NEAR(steps.back().value, 2, 1e-9);
    // The step before the last still counts two touches, so it is the lift that ends the pinch.
    EXPECT_EQ(steps[steps.size() - 2].touches, 2U);
}

TEST_F(TwoFingerGestureTest, ARotationCountsTheTurnThroughTheHalfTurn) {
    follow<RotationGestureRecognizer>(
        [](RotationGestureRecognizer& rotation) { return rotation.rotation(); });
    // 1.5 pi is 270 degrees. A reading folded into the range from minus pi to pi would give -0.5
    // pi, so this case shows that the turn is accumulated. Clearing steps keeps one angle's
    // callbacks apart from the next one's.
    for (const double angle : {0.5, -1.0, 1.5 * std::numbers::pi}) {
        steps.clear();
        TouchInjector(root).rotate({200, 200}, angle);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().state, GestureState::Ended);
        EXPECT_NEAR(steps.back().value, angle, 1e-9) << angle;
    }
}

TEST_F(TwoFingerGestureTest, OneFingerNeverPinchesAndAPanFollowsTheFingersCentre) {
    follow<PinchGestureRecognizer>([](PinchGestureRecognizer& pinch) { return pinch.scale(); });
    TouchInjector(root).pan({{150, 150}, {200, 200}, {250, 250}}, 0.2);
    EXPECT_TRUE(steps.empty()) << "one finger";

    std::vector<graphics::Point> moves;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& sender) {
        moves.push_back(static_cast<PanGestureRecognizer&>(sender).translationIn(root.get()));
    });
    pan->setDelegate(together);
    target->addGestureRecognizer(pan);
    TouchInjector(root).pinch({200, 200}, 1.8);
    for (const auto& move : moves) {
        EXPECT_NEAR(move.x, 0, 1e-9) << "a pinch about a point does not move it";
        EXPECT_NEAR(move.y, 0, 1e-9);
    }
    moves.clear();
    // Both fingers drift right by 40 while they turn.
    std::vector<TouchInjector::FingerPair> path;
    // The fingers start at x 160 and 240, centre 200, and end at 200 and 280, centre 240: a
    // translation of 40. Only the second finger moves down, which makes the turn.
    for (int step = 0; step <= 4; ++step) {
        const double dx = 10.0 * step;
        path.push_back({{160 + dx, 200}, {240 + dx, 200 + 5.0 * step}});
    }
    TouchInjector(root).twoFingers(path, 0.2);
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().x, 40, 1e-9);
}

TEST_F(TwoFingerGestureTest, ASecondFingerDoesNotDisturbAOneFingerGesture) {
    int taps = 0;
    target->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    // A path of one pair puts both fingers down without moving them; the tap must still count
    // once.
    TouchInjector(root).twoFingers({{{200, 200}, {220, 220}}}, 0);
    EXPECT_EQ(taps, 1) << "the tap sees its own finger down and up";
}

} // namespace
} // namespace platform::ui
