/*
 * Exercises how the shared Application opens addresses, launches a delegate and reports the status
 * bar, and how Device and Screen read their settings. An address goes through canOpenURL and open,
 * which consult an installed UrlOpener and the setting of openable schemes, record a request and
 * answer a callback from the run loop. A test that expects an answer therefore has to advance the
 * clock before reading it. RecordingOpener stands in for the desktop, and ConsoleCapture collects
 * the printed lines so that their wording, and what they leave out, can be checked.
 */
#include "platform/ui/application/Application.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/StatusBarView.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Settings;
using platform::Url;
using platform::ui::Application;
using platform::ui::Device;
using platform::ui::Screen;
using platform::ui::Window;

class ApplicationTest : public testsupport::FreshHomeTest {};

TEST_F(ApplicationTest, OpeningAUrlOnlyRecordsItAndOpensOnlyConfiguredSchemes) {
    // The setting is a comma-separated list. The space and the capital in " Tel" are deliberate:
    // the entry still has to match the address "TEL:5550100" below.
    Settings::shared().override(platform::ui::openableSchemesSetting, "fb, Tel");
    std::vector<bool> answers;
    const auto facebook = *Url::fromString("fb://profile/42");
    const auto phone = *Url::fromString("TEL:5550100");
    const auto store = *Url::fromString("itms-apps://apps.example/app/7");

    EXPECT_TRUE(Application::shared().canOpenURL(facebook));
    EXPECT_TRUE(Application::shared().canOpenURL(phone)) << "schemes match whatever their case";
    EXPECT_FALSE(Application::shared().canOpenURL(store));
    // The refused address is opened too, because a refusal must also be answered and recorded.
    // Facebook goes first, which fixes the order {true, false} expected below.
    for (const auto& url : {facebook, store}) {
        Application::shared().open(url, [&answers](bool opened) { answers.push_back(opened); });
    }
    EXPECT_TRUE(answers.empty()) << "the answer comes on the run loop";
    // Advancing by zero runs the callbacks that are already due without moving time on. Without it
    // the answers would still be empty.
    clock().advance(0);

    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Both calls leave a request, in call order, so index 1 is the refused store address with its
    // opened flag false.
    ASSERT_EQ(Application::shared().openRequests().size(), 2u);
    EXPECT_EQ(Application::shared().openRequests()[1].url, store);
    EXPECT_FALSE(Application::shared().openRequests()[1].opened);
}

TEST_F(ApplicationTest, NothingOpensByDefault) {
    // Neither an opener nor a list of schemes is set here, so even a plain web address is refused.
    EXPECT_FALSE(Application::shared().canOpenURL(*Url::fromString("https://example.com")));
}

// The desktop's opener as a test sees it: what it was given, or a start that fails.
class RecordingOpener : public platform::ui::UrlOpener {
public:
    bool isAvailable() const override { return available; }
    platform::Result<void> open(const Url& address) override {
        // A failed start returns before the address is stored, so given lists just the addresses
        // whose start succeeded.
        if (!starts) {
            return platform::Error{"it could not be started"};
        }
        given.push_back(address.absoluteString());
        return {};
    }

    // The two flags are independent: available answers the question asked beforehand, while starts
    // decides whether open itself succeeds.
    bool available = true;
    bool starts = true;
    std::vector<std::string> given;
};

TEST_F(ApplicationTest, WithAnOpenerWebMailAndMapsAddressesAndExportedFilesReachItAndNothingElse) {
    const auto opener = std::make_shared<RecordingOpener>();
    Application::shared().installOpener(opener);
    const auto exported = home() / "Downloads" / "pack.mcaddon";
    // Permission is for this one path. The table below also tries a file in Documents that was not
    // allowed, and expects it to be refused.
    Application::shared().allowOpeningFile(exported);
    const struct {
        std::string address;
        std::optional<std::string> given;
        std::string line;
    } examples[] = {
        {"https://maps.example/?saddr=50.1,-4.1&daddr=50.2,-4.2",
         "https://maps.example/?saddr=50.1,-4.1&daddr=50.2,-4.2",
         "Opened 'https://maps.example' with the desktop's opener"},
        {"HTTP://Example.com/a", "HTTP://Example.com/a", "Opened 'http://example.com'"},
        {"mailto:harbour@example.com?subject=Hi", "mailto:harbour@example.com?subject=Hi",
         "Opened 'mailto:' with"},
        {"maps://?saddr=50.1,-4.1&daddr=Plymouth", "https://maps.apple.com/?saddr=50.1,-4.1&daddr=Plymouth",
         "Opened 'maps:'"},
        {platform::Url::fileUrl(exported).absoluteString(), platform::Url::fileUrl(exported).absoluteString(),
         "Opened 'file:' with"},
        {platform::Url::fileUrl(home() / "Documents" / "secret.txt").absoluteString(), std::nullopt,
         "Not opened 'file:'"},
        {"tel://5550100", std::nullopt, "Not opened 'tel:'"},
        {"sms:5550100", std::nullopt, "Not opened 'sms:'"},
        {"fb://profile/42", std::nullopt, "Not opened 'fb:'"},
        {"https:no-host", std::nullopt, "Not opened 'https:'"},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.address);
        const auto url = *Url::fromString(example.address);
        // A new capture for each row lets the check below demand exactly one line for this
        // address.
        const platform::ConsoleCapture console;
        // All rows share one opener, so what the previous row handed over has to be cleared first.
        opener->given.clear();
        // Starts empty so that a missing answer differs from a refusal: an empty optional does not
        // equal false, so a callback that was not run fails the comparison below.
        std::optional<bool> answer;
        EXPECT_EQ(Application::shared().canOpenURL(url), example.given.has_value());
        Application::shared().open(url, [&answer](bool opened) { answer = opened; });
        clock().advance(0);

        EXPECT_EQ(answer, example.given.has_value());
        EXPECT_EQ(opener->given,
                  example.given ? std::vector<std::string>{*example.given} : std::vector<std::string>{});
        // The capture covers canOpenURL as well as open, so asking beforehand must not add a line
        // of its own.
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_NE(console.lines()[0].find(example.line), std::string::npos) << console.lines()[0];
        // These are pieces of queries, a mail recipient, a phone number and paths from the table.
        // The line may name the scheme and host, but none of these.
        for (const char* hidden : {"saddr", "50.1", "harbour@", "secret", "5550100", "profile"}) {
            EXPECT_EQ(console.lines()[0].find(hidden), std::string::npos) << console.lines()[0];
        }
    }
}

TEST_F(ApplicationTest, AnOpenerThatIsMissingOrDoesNotStartOpensNothingAndTheSchemesSettingStillHolds) {
    Settings::shared().override(platform::ui::openableSchemesSetting, "fb");
    const auto opener = std::make_shared<RecordingOpener>();
    Application::shared().installOpener(opener);
    const auto web = *Url::fromString("https://example.com/page?q=where");
    const auto facebook = *Url::fromString("fb://profile/42");

    // With the opener unavailable the web address is refused, while "fb" still passes because the
    // schemes setting alone allows it.
    opener->available = false;
    EXPECT_FALSE(Application::shared().canOpenURL(web));
    EXPECT_TRUE(Application::shared().canOpenURL(facebook));

    // The opener is still marked unavailable here, yet the line expected below carries the error
    // text from its open. So Application::open has to try the opener itself and report why the
    // start failed, not stop at isAvailable.
    opener->starts = false;
    const platform::ConsoleCapture console;
    std::vector<bool> answers;
    for (const auto& url : {web, facebook}) {
        Application::shared().open(url, [&answers](bool opened) { answers.push_back(opened); });
    }
    clock().advance(0);
    // The web address fails with the opener's error. The "fb" address is answered true through the
    // setting and does not reach the opener, which is why given stays empty.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(console.contains("Could not open 'https://example.com': it could not be started"));
    EXPECT_FALSE(console.contains("where"));
    EXPECT_TRUE(opener->given.empty());
}

TEST_F(ApplicationTest, WithoutAnOpenerAddressesAreRecordedWithALineNamingSchemeAndHostOnly) {
    const platform::ConsoleCapture console;
    // No callback is passed and the clock is not advanced: the request and its console line must
    // exist as soon as open returns.
    Application::shared().open(*Url::fromString("https://maps.example/?saddr=50.1,-4.1&daddr=50.2,-4.2"));

    ASSERT_EQ(Application::shared().openRequests().size(), 1u);
    EXPECT_FALSE(Application::shared().openRequests()[0].opened);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("Recorded the address 'https://maps.example', not opened"),
              std::string::npos)
        << console.lines()[0];
    EXPECT_EQ(console.lines()[0].find("saddr"), std::string::npos);
}

TEST_F(ApplicationTest, ThereIsNoSettingsPageToOpenAndOneLineSaysWhereTheSettingsAre) {
    // An opener is installed so that the refusal below cannot be put down to having none.
    Application::shared().installOpener(std::make_shared<RecordingOpener>());
    const platform::ConsoleCapture console;

    EXPECT_FALSE(Application::shared().canOpenURL(Application::openSettingsURL()));

    // canOpenURL itself prints the explanation for this address, as open is not called in this
    // test.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("its settings are its options and environment variables"),
              std::string::npos);
}

class Delegate : public platform::ui::ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override {
        // Samples the window's state during the callback, before launch goes on to make the window
        // key.
        windowWasKeyAtLaunch = window_->isKeyWindow();
        return true;
    }
    std::shared_ptr<Window> window() const override { return window_; }

    std::shared_ptr<Window> window_ = std::make_shared<Window>();
    // Starts as true so that the test also fails if launch does not call didFinishLaunching, since
    // it expects false.
    bool windowWasKeyAtLaunch = true;
};

TEST_F(ApplicationTest, TheDelegatesWindowBecomesKeyAndVisibleRightAfterLaunch) {
    const auto delegate = std::make_shared<Delegate>();
    // The controller is set before launch so that the test can see the launch make it appear.
    delegate->window_->setRootViewController(std::make_shared<platform::ui::ViewController>());

    EXPECT_TRUE(Application::shared().launch(delegate));

    EXPECT_FALSE(delegate->windowWasKeyAtLaunch);
    EXPECT_EQ(Application::shared().keyWindow(), delegate->window_);
    EXPECT_TRUE(delegate->window_->isVisible());
    EXPECT_TRUE(delegate->window_->rootViewController()->hasAppeared());
    EXPECT_EQ(Application::shared().delegate(), delegate);
}

TEST_F(ApplicationTest, TheDeviceAndScreenComeFromTheSettings) {
    EXPECT_FALSE(Device::current().isPad());
    EXPECT_EQ(Screen::main().bounds(), (platform::graphics::Rect{0, 0, 375, 667}));
    EXPECT_EQ(Screen::main().scale(), 2);
    EXPECT_EQ(Device::current().batteryLevel(), -1) << "unknown until someone sets it";

    // The idiom alone changes the default size, from 375 by 667 to 768 by 1024, and the next call
    // to Screen::main() sees it.
    Settings::shared().override(platform::ui::deviceIdiomSetting, "tablet");
    EXPECT_TRUE(Device::current().isPad());
    EXPECT_EQ(Screen::main().bounds().size, (platform::graphics::Size{768, 1024}));

    // The idiom is still "tablet" here, so the result of 320 by 568 shows that an explicit width
    // and height win over the idiom's size.
    Settings::shared().override(platform::ui::screenWidthSetting, "320");
    Settings::shared().override(platform::ui::screenHeightSetting, "568");
    Settings::shared().override(platform::ui::screenScaleSetting, "three");
    EXPECT_EQ(Screen::main().bounds().size, (platform::graphics::Size{320, 568}));
    EXPECT_EQ(Screen::main().scale(), 2) << "a malformed setting keeps the default";
}

TEST_F(ApplicationTest, TheStatusBarFollowsTheKeyWindowsController) {
    class Hiding : public platform::ui::ViewController {
    public:
        bool prefersStatusBarHidden() const override { return true; }
        platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
            return platform::ui::StatusBarStyle::LightContent;
        }
    };
    const auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    EXPECT_FALSE(Application::shared().isStatusBarHidden());

    // The controller is replaced after the window became key, so the status bar has to follow the
    // change without a second makeKeyAndVisible.
    window->setRootViewController(std::make_shared<Hiding>());

    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_EQ(Application::shared().statusBarStyle(), platform::ui::StatusBarStyle::LightContent);
    window->addSubview(std::make_shared<platform::ui::View>());
    // The new view was added after the status bar, yet the bar must still be last among the
    // subviews.
    EXPECT_EQ(window->subviews().back().get(), &window->statusBar()) << "the strip stays on top";
}

} // namespace
