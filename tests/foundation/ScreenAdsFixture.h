#pragma once

#include "foundation/VelkViewController.h"
#include "platform/core/JsonAccess.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/VelkApplication.h"
#include "tests/support/system/SystemFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere::fixtures {

// Hears every report of a screen's ad attempts.
class AttemptListener final : public VelkViewControllerDelegate {
public:
    void triedToDisplayInterstitialWithSuccess(bool success) override { reports.push_back(success); }

    std::vector<bool> reports;
};

// A fresh model, the default ad settings, and a key window showing one screen in a navigation
// controller. Pushed screens are the registered class "AdsTestScreen".
class ScreenAdsFixture : public fixtures::SystemFixture {
protected:
    static constexpr const char* pushedScreenType = "AdsTestScreen";

    void SetUp() override;
    void TearDown() override;

    // Shows `screen` laid out; its first layout makes the process's first ad attempt.
    void show(const std::shared_ptr<VelkViewController>& screen);
    // The ads kit's answer to the next requests.
    static void answerWith(std::string outcome, std::string delay = "0");

    // A house-ad entry with those settings.
    static std::shared_ptr<VelkItem> houseAd(platform::Json settings);
    // A screen of the model that a link can open.
    void addPushableScreen(const std::string& itemId);

    // Starts an attempt on `screen` that counts its completion runs in `completions`.
    void attempt(VelkViewController& screen);

    std::shared_ptr<VelkApplication> model = std::make_shared<VelkApplication>();
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<VelkViewController> screen = std::make_shared<VelkViewController>();
    std::shared_ptr<AttemptListener> listener = std::make_shared<AttemptListener>();
    int completions = 0;
};

} // namespace harrowmere::fixtures
