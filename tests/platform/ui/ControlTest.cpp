/*
 * Checks which events a Control sends for a touch, how its state is put together and how actions
 * are registered and removed. Touches are given straight to the control by DirectTouch, without a
 * root view or hit testing. The fixture's record method turns each event into a name, so a test
 * can compare a whole sequence at once, including the order of events sent by a single move.
 */
#include "platform/ui/views/Control.h"

#include "tests/platform/ui/DirectTouch.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using fixtures::DirectTouch;
using graphics::Point;
using graphics::Rect;

class ControlTest : public testsupport::FreshHomeTest {
protected:
    // Records the events it hears by name, in order.
    void record(const std::shared_ptr<Control>& control) {
        const std::pair<ControlEvents, const char*> names[] = {
            {controlEvent::TouchDown, "down"},
            {controlEvent::TouchDragInside, "dragInside"},
            {controlEvent::TouchDragOutside, "dragOutside"},
            {controlEvent::TouchDragEnter, "enter"},
            {controlEvent::TouchDragExit, "exit"},
            {controlEvent::TouchUpInside, "upInside"},
            {controlEvent::TouchUpOutside, "upOutside"},
            {controlEvent::TouchCancel, "cancel"}};
        for (const auto& [event, name] : names) {
            // Each event gets an action of its own, so one touch step that sends two events leaves
            // two names in the list.
            control->addAction(event, [this, name = std::string(name)](Control&) { heard.push_back(name); });
        }
    }

    std::shared_ptr<Control> control = std::make_shared<Control>(Rect{0, 0, 100, 40});
    std::vector<std::string> heard;
};

TEST_F(ControlTest, TouchSequencesSendTheirEventsAndHighlightWhileInside) {
    record(control);
    // Creating the DirectTouch already puts the finger down, which is where "down" comes from.
    DirectTouch inside(control, {10, 10});
    EXPECT_TRUE(control->isHighlighted());
    // The control is 100 wide, so x 200 is outside. Crossing the edge sends two events, the drag
    // first and then the exit, and coming back sends dragInside before enter.
    inside.moveTo({200, 10});
    EXPECT_FALSE(control->isHighlighted());
    inside.moveTo({20, 20});
    inside.lift();
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"down", "dragOutside", "exit", "dragInside", "enter", "upInside"}));

    heard.clear();
    DirectTouch leaving(control, {10, 10});
    leaving.moveTo({10, 300});
    leaving.lift();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "dragOutside", "exit", "upOutside"}));

    heard.clear();
    // A cancelled touch must end with "cancel" alone and send neither of the up events.
    DirectTouch(control, {10, 10}).cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "cancel"}));
}

TEST_F(ControlTest, DisabledControlIgnoresTouchesAndReportsItsState) {
    record(control);
    control->setEnabled(false);
    fixtures::tapDirectly(control, {10, 10});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(control->state(), controlState::Disabled);

    // The control is enabled again first, since the state compared below must not contain the
    // disabled bit.
    control->setEnabled(true);
    control->setSelected(true);
    // Two bits are passed, but just 0x00010000 is among those an application may set. The 0x4 must
    // not leak into the built-in states.
    control->setApplicationState(0x00010000 | 0x4);
    EXPECT_EQ(control->state(), controlState::Selected | 0x00010000)
        << "bits outside the application's are dropped";
}

TEST_F(ControlTest, TargetIsHeldWeaklyAndActionsCanBeRemoved) {
    struct Target {
        int taps = 0;
        void tapped() { ++taps; }
    };
    auto target = std::make_shared<Target>();
    control->addTarget(target, &Target::tapped, controlEvent::TouchUpInside);
    const auto counting =
        control->addAction(controlEvent::TouchUpInside, [this](Control&) { heard.push_back("x"); });
    fixtures::tapDirectly(control, {5, 5});
    EXPECT_EQ(target->taps, 1);

    // Removal goes by the id that addAction returned. The first tap has already stored one "x", so
    // a count of one at the end means the second tap added none.
    control->removeAction(counting);
    const std::weak_ptr<Target> gone = target;
    target.reset();
    // The target no longer exists, so sending the event has to pass over its entry without a call.
    fixtures::tapDirectly(control, {5, 5});
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(control->hasActions(controlEvent::ValueChanged));
    // The counting action was removed and the target is gone, yet this stays true: the entry of an
    // expired target still counts as an action.
    EXPECT_TRUE(control->hasActions(controlEvent::TouchUpInside));
}

TEST_F(ControlTest, AnActionMayRemoveActionsWhileEventsAreSent) {
    // Declared before the first action because that action captures it by reference. The real id
    // is filled in afterwards, before any event is sent.
    Control::ActionId second = 0;
    control->addAction(controlEvent::ValueChanged, [&](Control& sender) {
        heard.push_back("first");
        sender.removeAction(second);
    });
    second = control->addAction(controlEvent::ValueChanged, [&](Control&) { heard.push_back("second"); });
    control->sendActions(controlEvent::ValueChanged);
    control->sendActions(controlEvent::ValueChanged);
    // The first send still reaches "second" although it was removed a moment earlier, so a removal
    // takes effect from the next send. In the second send the id is removed once more, which must
    // do no harm.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

} // namespace
} // namespace platform::ui
