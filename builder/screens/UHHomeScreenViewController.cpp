/*
 * Connects a screen's buttons, long presses and timers to named action groups, all run by one
 * helper. Button setup picks handlers by the groups a button carries, and timers come from the
 * screen's JSON at each appearance. A tap, press or timer that arrives before the first layout has
 * made the helper does nothing.
 */
#include "builder/screens/UHHomeScreenViewController.h"

#include "builder/elements/ElementViews.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/events/LongPressGestureRecognizer.h"

#include <cmath>

namespace harrowmere {

void UHHomeScreenViewController::viewDidLayoutSubviews() {
    VelkUltimateScreenCreator::viewDidLayoutSubviews();
    // Layout can run many times; the check keeps the first helper through later passes.
    if (uHelper_ == nullptr) {
        uHelper_ = std::make_shared<UHHelper>(screenData(), elements());
    }
}

void UHHomeScreenViewController::viewDidAppear(bool animated) {
    VelkUltimateScreenCreator::viewDidAppear(animated);
    startTimers();
}

void UHHomeScreenViewController::viewDidDisappear(bool animated) {
    VelkUltimateScreenCreator::viewDidDisappear(animated);
    cancelTimers();
}

void UHHomeScreenViewController::setUltimateButtonProperties(const std::shared_ptr<UltimateButton>& button) {
    const auto screen = platform::sharedFrom(*this);
    if (button->elementButtonTappedAction) {
        button->addTarget(screen, &UHHomeScreenViewController::performElementButtonAction,
                          platform::ui::controlEvent::TouchUpInside);
    }
    // The base class's wiring is used just when neither group is set. A button with only a
    // long-press group gets no tap handler here; one with both gets both.
    if (!button->elementButtonTappedAction && !button->elementButtonPressedAction) {
        VelkUltimateScreenCreator::setUltimateButtonProperties(button);
    }
    if (button->elementButtonPressedAction) {
        auto press = std::make_shared<platform::ui::LongPressGestureRecognizer>();
        press->setMinimumPressDuration(longPressDuration);
        press->addTarget(screen, &UHHomeScreenViewController::performElementButtonPressedAction);
        button->addGestureRecognizer(press);
    }
}

void UHHomeScreenViewController::performElementButtonAction(UltimateButton& button) {
    if (uHelper_ != nullptr && button.elementButtonTappedAction) {
        uHelper_->performActionGroup(*button.elementButtonTappedAction, platform::sharedFrom(button));
    }
}

void UHHomeScreenViewController::performElementButtonPressedAction(
    platform::ui::GestureRecognizer& recognizer) {
    // A long press reports more states while held and on lifting. Acting on Began alone runs the
    // group once, with the finger still down.
    if (recognizer.state() != platform::ui::GestureState::Began || uHelper_ == nullptr) {
        return;
    }
    const auto button = std::dynamic_pointer_cast<UltimateButton>(recognizer.view());
    if (button != nullptr && button->elementButtonPressedAction) {
        uHelper_->performActionGroup(*button->elementButtonPressedAction, nullptr);
    }
}

void UHHomeScreenViewController::startTimers() {
    // Two appearances without a disappearance between them then leave one set of timers, not two.
    cancelTimers();
    const auto* timers =
        screenData()->jsonVars ? platform::jsonArray(*screenData()->jsonVars, "timers") : nullptr;
    if (timers == nullptr || !platform::isArrayOfObjects(*timers)) {
        return;
    }
    const auto screen = platform::weakFrom(*this);
    for (const auto& timer : *timers) {
        const auto seconds = platform::jsonNumber(timer, "seconds");
        const auto group = platform::jsonText(timer, "actionGroup");
        if (!seconds || !group || !std::isfinite(*seconds)) {
            continue;
        }
        // A negative delay counts as zero: -2 fires as 0, while 1.5 stays 1.5. The weak capture
        // keeps a pending timer from holding the screen alive.
        timers_.push_back(platform::RunLoop::main().scheduleTimer(
            std::max(*seconds, 0.0), false, [screen, group = *group](platform::Timer&) {
                if (const auto live = screen.lock(); live != nullptr && live->uHelper_ != nullptr) {
                    live->uHelper_->performActionGroup(group, nullptr);
                }
            }));
    }
}

void UHHomeScreenViewController::cancelTimers() {
    timers_.clear();
}

} // namespace harrowmere
