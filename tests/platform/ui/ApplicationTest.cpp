#include "platform/ui/application/Application.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/StatusBarView.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace {

using platform::Settings;
using platform::Url;
using platform::ui::Application;
using platform::ui::Device;
using platform::ui::Screen;
using platform::ui::Window;

class ApplicationTest : public testsupport::FreshHomeTest {};

TEST_F(ApplicationTest, OpeningAUrlOnlyRecordsItAndOpensOnlyConfiguredSchemes) {
    Settings::shared().override(platform::ui::openableSchemesSetting, "fb, Tel");
    std::vector<bool> answers;
    const auto facebook = *Url::fromString("fb://profile/42");
    const auto phone = *Url::fromString("TEL:5550100");
    const auto store = *Url::fromString("itms-apps://apps.example/app/7");

    EXPECT_TRUE(Application::shared().canOpenURL(facebook));
    EXPECT_TRUE(Application::shared().canOpenURL(phone)) << "schemes match whatever their case";
    EXPECT_FALSE(Application::shared().canOpenURL(store));
    for (const auto& url : {facebook, store}) {
        Application::shared().open(url, [&answers](bool opened) { answers.push_back(opened); });
    }
    EXPECT_TRUE(answers.empty()) << "the answer comes on the run loop";
    clock().advance(0);

    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(Application::shared().openRequests().size(), 2u);
    EXPECT_EQ(Application::shared().openRequests()[1].url, store);
    EXPECT_FALSE(Application::shared().openRequests()[1].opened);
}

TEST_F(ApplicationTest, NothingOpensByDefault) {
    EXPECT_FALSE(Application::shared().canOpenURL(*Url::fromString("https://example.com")));
}

class Delegate : public platform::ui::ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override {
        windowWasKeyAtLaunch = window_->isKeyWindow();
        return true;
    }
    std::shared_ptr<Window> window() const override { return window_; }

    std::shared_ptr<Window> window_ = std::make_shared<Window>();
    bool windowWasKeyAtLaunch = true;
};

TEST_F(ApplicationTest, TheDelegatesWindowBecomesKeyAndVisibleRightAfterLaunch) {
    const auto delegate = std::make_shared<Delegate>();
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

    Settings::shared().override(platform::ui::deviceIdiomSetting, "tablet");
    EXPECT_TRUE(Device::current().isPad());
    EXPECT_EQ(Screen::main().bounds().size, (platform::graphics::Size{768, 1024}));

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

    window->setRootViewController(std::make_shared<Hiding>());

    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_EQ(Application::shared().statusBarStyle(), platform::ui::StatusBarStyle::LightContent);
    window->addSubview(std::make_shared<platform::ui::View>());
    EXPECT_EQ(window->subviews().back().get(), &window->statusBar()) << "the strip stays on top";
}

} // namespace
