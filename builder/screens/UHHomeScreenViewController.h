#pragma once

#include "builder/elements/UHHelper.h"
#include "builder/screens/VelkUltimateScreenCreator.h"

#include <memory>
#include <vector>

namespace platform::ui {
class GestureRecognizer;
}

namespace harrowmere {

// The action-driven home screen (item type "VelkUltimateHomeScreen"): a free-form screen whose
// buttons, long presses of half a second and "timers" run the named action groups of its
// item through its action engine, instead of acting by their tags.
//
// Timers run only while the screen is shown: each appearance schedules them once, and leaving
// cancels those still pending, so that they neither fire over another screen nor pile up.
class UHHomeScreenViewController : public VelkUltimateScreenCreator {
public:
    static constexpr const char* className = "VelkUltimateHomeScreen";
    static constexpr double longPressDuration = 0.5;

    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    // A button with a tap or a long-press action group runs it; one with neither acts by its tag.
    void setUltimateButtonProperties(const std::shared_ptr<UltimateButton>& button) override;

private:
    void performElementButtonAction(UltimateButton& button);
    void performElementButtonPressedAction(platform::ui::GestureRecognizer& recognizer);
    void startTimers();
    void cancelTimers();

    // Made once, at the first layout, with the elements as built then.
    std::shared_ptr<UHHelper> uHelper_;
    std::vector<platform::ScheduledTimer> timers_;
};

} // namespace harrowmere
