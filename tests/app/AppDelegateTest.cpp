/*
 * Launches the application delegate against a loopback server and checks which kits it starts,
 * which screen its window shows and what it takes from the downloaded configuration. A test of the
 * first fixture scripts the answer with serve() before it launches, since launching starts the
 * download. launch() then turns the main run loop until the root navigation exists. Results are
 * read from the delegate's window and from process-wide objects such as VelkApplication and
 * AdSettings. The last test stands apart and compares the documents directory as seen from two
 * threads.
 */
#include "app/AppDelegate.h"

#include "platform/core/AppHome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/CrashReporting.h"
#include "platform/kits/MapServices.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "runtime/AdSettings.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/runtime/TestScreens.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace harrowmere {
namespace {

using fixtures::TestScreen;
using fixtures::TestTutorialScreen;
using platform::Json;

// Limit for each run loop wait, so that an answer that does not come fails the test instead of
// hanging it.
constexpr double networkTimeout = 10;

// One application item with a theme and two screens. The theme points to its splash by itemId, so
// "splash" has to stay the same in both places; only the type of that screen varies between tests.
Json configurationWithSplash(const char* splashType) {
    const Json theme = {{"itemId", "theme"}, {"splashScreenItemId", "splash"}};
    const Json screens = Json::array({{{"itemId", "home"}, {"itemType", "VelkA_design_menu"}},
                                      {{"itemId", "splash"}, {"itemType", splashType}}});
    const Json application = {
        {"Ostra_themes", Json::array({theme})}, {"Ostra_tabs", Json::array()}, {"Ostra_screens", screens}};
    return {{"Ostra_appConfig", {{"Ostra_items", Json::array({application})}}}};
}

class AppDelegateTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // Test screens take the place of the real classes for these two item types. "Nobody_kind",
        // used further down, is left without a class on purpose of the splash test.
        platform::ClassRegistry::shared().registerClass<TestScreen>("VelkA_design_menu");
        platform::ClassRegistry::shared().registerClass<TestTutorialScreen>("Quor_tutorialScreen");
        VelkResourceHandler::setConfigurationDataURL(server.url("/Desktop/Scripts/v2/api/") +
                                                     "?command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR");
    }

    void serve(const Json& configuration) {
        testsupport::ScriptedAnswer answer;
        answer.body = configuration.dump();
        answer.contentType = "application/json";
        server.answer("/Desktop/Scripts/v2/api2/", std::move(answer));
    }

    // Launches and waits for the root interface.
    void launch() {
        ASSERT_TRUE(platform::ui::Application::shared().launch(delegate));
        // The shared application is looked up again on each check, so the wait also works after a
        // test has put a new one in place.
        ASSERT_TRUE(platform::RunLoop::main().runUntil(
            [] { return VelkApplication::shared()->rootNav != nullptr; }, networkTimeout));
    }

    // What the window shows, which differs from rootNav while a tutorial stands in front.
    std::shared_ptr<platform::ui::ViewController> shownRoot() const {
        return delegate->window()->rootViewController();
    }

    testsupport::LoopbackServer server;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

TEST_F(AppDelegateTest, LaunchStartsTheDownloadAndTheKits) {
    serve(configurationWithSplash("VelkA_design_menu"));
    const platform::ConsoleCapture console;
    // Launches without launch(), because only the start matters here and not the root interface.
    ASSERT_TRUE(platform::ui::Application::shared().launch(delegate));
    EXPECT_EQ(JSONManager::defaultManager().delegate(), delegate);
    // The outer list has an entry for each start, so a second start fails this as much as a
    // different component does.
    EXPECT_EQ(platform::kits::CrashReporting::shared().starts(),
              (std::vector<std::vector<platform::kits::CrashKitComponent>>{
                  {platform::kits::CrashKitComponent::crashReporter}}));
    EXPECT_EQ(platform::kits::MapServices::shared().apiKey(),
              platform::Settings::shared().value(mapKitAPIKeySetting));
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    // The request may still be on its way when the launch returns, so it is waited for.
    EXPECT_TRUE(
        platform::RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, networkTimeout));
}

TEST_F(AppDelegateTest, TheAdsKitKeepsTheBuiltInIdentifierWhateverTheConfigurationSays) {
    Json answer = configurationWithSplash("VelkA_design_menu");
    answer["Ostra_appConfig"]["Ostra_items"][0]["Ostra_screens"].push_back(
        {{"itemType", "Quor_TeskAds"}, {"adMobAppId", "configured-app-id"}});
    serve(answer);
    // Read before the launch, so that the expected value cannot come from the configuration.
    const std::string builtIn = platform::Settings::shared().value(adsApplicationIdSetting);
    launch();
    EXPECT_EQ(platform::kits::AdsKit::shared().applicationIdentifier(), builtIn);
    // Shows that the configured identifier did arrive; without this, the check above would also
    // pass if the ads entry were never read.
    EXPECT_EQ(AdSettings::shared().adMobAppId, "configured-app-id");
}

TEST_F(AppDelegateTest, TheTutorialSplashComesInFrontOfTheRootOnTheFirstLaunch) {
    serve(configurationWithSplash("Quor_tutorialScreen"));
    launch();
    auto tutorial = std::dynamic_pointer_cast<TestTutorialScreen>(shownRoot());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->usedAsSplash);
    // launch() has waited for rootNav, so the root exists already and the tutorial merely stands
    // in front of it.
    EXPECT_NE(VelkApplication::shared()->rootNav, shownRoot());
}

TEST_F(AppDelegateTest, AFinishedTutorialIsMadeButNotShown) {
    // Has to be stored before the launch, which decides whether the tutorial is shown.
    ASSERT_TRUE(platform::UserDefaults::standard().set("tutorialDisplayed", true));
    serve(configurationWithSplash("Quor_tutorialScreen"));
    launch();
    EXPECT_EQ(shownRoot(), VelkApplication::shared()->rootNav);
    EXPECT_NE(std::dynamic_pointer_cast<TestTutorialScreen>(VelkApplication::shared()->currentScreen),
              nullptr);
}

TEST_F(AppDelegateTest, ASplashOfAnotherKindOrNoneIsNeverShown) {
    for (const char* splashType : {"VelkA_design_menu", "Nobody_kind"}) {
        SCOPED_TRACE(splashType);
        // With the old application the second pass would find rootNav already set by the first,
        // and its wait would end at once.
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        serve(configurationWithSplash(splashType));
        launch();
        EXPECT_EQ(shownRoot(), VelkApplication::shared()->rootNav);
    }
}

class DocumentsDirectoryTest : public fixtures::SystemFixture {};

TEST_F(DocumentsDirectoryTest, TheURLIsComputedOnceForEveryThread) {
    // Starts as a URL other than the documents directory, so the comparison fails if the thread
    // does not assign it.
    platform::Url fromThread = platform::Url::fileUrl("/");
    std::thread other([&] { fromThread = documentsDirectoryURL(); });
    const platform::Url fromMain = documentsDirectoryURL();
    // Joined before fromThread is read, as the other thread writes it without a lock.
    other.join();
    EXPECT_EQ(fromMain, fromThread);
    EXPECT_TRUE(fromMain.isFileUrl());
    EXPECT_EQ(fromMain, platform::Url::fileUrl(platform::AppHome::shared().documents()));
}

} // namespace
} // namespace harrowmere
