#pragma once

#include "foundation/FreeFormScreen.h"
#include "foundation/VelkViewController.h"
#include "platform/core/JsonAccess.h"
#include "runtime/AdSettings.h"
#include "runtime/TutorialSplashScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere::fixtures {

// A screen whose full-screen ad attempts the test ends by hand; it notes the show rate in
// force at each attempt, the one of its first layout included.
class AttemptScreen : public VelkViewController {
public:
    std::vector<double> ratesAtAttempts;

    void loadInterstitial() override { ratesAtAttempts.push_back(AdSettings::shared().interstitialShowRate); }

    // Ends the running attempt as the ads code does: the delegate hears first, then the
    // completion runs.
    void endAttempt(bool presented = false) {
        if (const auto listener = delegate()) {
            listener->triedToDisplayInterstitialWithSuccess(presented);
        }
        if (triedToDisplayInterstitialCompletion()) {
            triedToDisplayInterstitialCompletion()();
        }
    }
};

class FreeFormTestScreen : public AttemptScreen, public FreeFormScreen {
public:
    int canvasRestores = 0;
    void unarchiveAndSetUp() override { ++canvasRestores; }
};

class TutorialTestScreen : public AttemptScreen, public TutorialSplashScreen {};

// A screen of that class whose item has that id and those settings.
template <class Screen = AttemptScreen>
std::shared_ptr<Screen> makeScreen(const std::string& itemId,
                                   platform::Json settings = platform::Json::object()) {
    auto screen = std::make_shared<Screen>();
    screen->screenData()->itemId = itemId;
    screen->screenData()->jsonVars = std::make_shared<const platform::Json>(std::move(settings));
    return screen;
}

} // namespace harrowmere::fixtures
