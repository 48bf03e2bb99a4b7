#pragma once

namespace harrowmere {

// What start-up asks of the tutorial screen kind, registered as "Quor_tutorialScreen" by its
// own folder: that kind derives from this. Shown as the launch splash, the tutorial stores
// "tutorialDisplayed" when the user finishes it and puts the model's `rootNav` back at the
// key window's root.
class TutorialSplashScreen {
public:
    bool usedAsSplash = false;

protected:
    ~TutorialSplashScreen() = default;
};

} // namespace harrowmere
