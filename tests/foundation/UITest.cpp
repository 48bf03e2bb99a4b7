#include "foundation/UI.h"

#include "platform/core/ConsoleLog.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "tests/support/system/SystemFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::ui::ActivityIndicatorView;
using platform::ui::View;
using ::testing::ElementsAre;

class LoadingScreenTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    std::vector<std::shared_ptr<ActivityIndicatorView>> loadingScreens() const {
        std::vector<std::shared_ptr<ActivityIndicatorView>> found;
        for (const auto& subview : window->subviews()) {
            if (auto indicator = std::dynamic_pointer_cast<ActivityIndicatorView>(subview)) {
                found.push_back(indicator);
            }
        }
        return found;
    }

    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
};

TEST_F(LoadingScreenTest, FadesInOverHalfASecondThenOutOverAThird) {
    int completions = 0;
    UI::shared().fadeInLoadingScreen([&] { ++completions; });

    const auto shown = loadingScreens();
    ASSERT_EQ(shown.size(), 1U);
    const auto& loadingScreen = shown.front();
    EXPECT_EQ(loadingScreen->frame(), platform::ui::Screen::main().bounds());
    EXPECT_EQ(loadingScreen->backgroundColor(), platform::graphics::colors::white);
    EXPECT_TRUE(loadingScreen->isAnimating());
    EXPECT_EQ(loadingScreen->style(), platform::ui::ActivityIndicatorViewStyle::Gray);
    EXPECT_EQ(loadingScreen->alpha(), 1);

    clock().advance(0.49);
    EXPECT_EQ(completions, 0);
    clock().advance(0.01);
    EXPECT_EQ(completions, 1);

    UI::shared().removeLoadingScreen();
    EXPECT_EQ(loadingScreen->alpha(), 0);
    clock().advance(0.29);
    EXPECT_EQ(loadingScreen->superview(), window);
    clock().advance(0.01);
    EXPECT_EQ(loadingScreen->superview(), nullptr);
    EXPECT_TRUE(loadingScreens().empty());
    clock().advance(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(LoadingScreenTest, OneRemovalTakesEveryLoadingScreenButNotDeeperIndicators) {
    const auto screensOwn = std::make_shared<ActivityIndicatorView>();
    root->view()->addSubview(screensOwn);
    UI::shared().fadeInLoadingScreen();
    UI::shared().fadeInLoadingScreen();
    ASSERT_EQ(loadingScreens().size(), 2U);

    UI::shared().removeLoadingScreen();
    clock().advance(0.3);
    EXPECT_TRUE(loadingScreens().empty());
    EXPECT_EQ(screensOwn->superview(), root->view());
}

TEST_F(LoadingScreenTest, ARemovalWithoutAFadeInOnlyReportsTheMisuse) {
    platform::ConsoleCapture console;
    const auto before = window->subviews();
    UI::shared().removeLoadingScreen();
    EXPECT_THAT(console.lines(),
                ElementsAre("You must call fade loading screen before calling remove loading screen"));
    EXPECT_EQ(window->subviews(), before);
}

using LoadingScreenWithoutWindowTest = fixtures::SystemFixture;

TEST_F(LoadingScreenWithoutWindowTest, TheCompletionStillRunsAfterTheFade) {
    ASSERT_EQ(platform::ui::Application::shared().keyWindow(), nullptr);
    bool completed = false;
    UI::shared().fadeInLoadingScreen([&] { completed = true; });
    clock().advance(0.4);
    EXPECT_FALSE(completed);
    clock().advance(0.1);
    EXPECT_TRUE(completed);
}

TEST_F(LoadingScreenTest, TheTopControllerFollowsPresentations) {
    EXPECT_EQ(UI::topViewController(), root);
    const auto sheet = std::make_shared<platform::ui::ViewController>();
    root->present(sheet, false);
    const auto alert = std::make_shared<platform::ui::AlertController>(
        "Title", std::nullopt, platform::ui::AlertControllerStyle::Alert);
    sheet->present(alert, false);
    EXPECT_EQ(UI::topViewController(), alert);

    window->setRootViewController(nullptr);
    EXPECT_EQ(UI::topViewController(), nullptr);
}

TEST(ViewUtilitiesTest, KillLoadingScreenStopsEachWalkAtItsFirstTaggedSubview) {
    const auto root = std::make_shared<View>();
    const auto a = std::make_shared<View>();
    const auto aTagged = std::make_shared<View>();
    const auto b = std::make_shared<View>();
    const auto c = std::make_shared<View>();
    aTagged->setTag(loadingViewTag);
    b->setTag(loadingViewTag);
    c->setTag(loadingViewTag);
    a->addSubview(aTagged);
    for (const auto& view : {a, b, c}) {
        root->addSubview(view);
    }

    killLoadingScreen(*root);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_THAT(root->subviews(), ElementsAre(a, c));
}

TEST(ViewUtilitiesTest, ShadowPresetsAndTheScreenIndicator) {
    View view;
    UI::addShadow(view);
    EXPECT_EQ(view.layer().shadowColor(), platform::graphics::colors::black);
    EXPECT_EQ(view.layer().shadowOpacity(), 0.9);
    EXPECT_EQ(view.layer().shadowRadius(), 3);
    EXPECT_EQ(view.layer().shadowOffset(), (platform::graphics::Size{2, 4}));

    addDropShadow(view);
    EXPECT_EQ(view.layer().shadowColor(), platform::graphics::colors::darkGray);
    EXPECT_EQ(view.layer().shadowOpacity(), 0.7);
    EXPECT_EQ(view.layer().shadowRadius(), 2);
    EXPECT_EQ(view.layer().shadowOffset(), (platform::graphics::Size{0, 3}));

    const auto indicator = UI::screenActivityIndicator();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->superview(), nullptr);
    EXPECT_EQ(indicator->style(), platform::ui::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(indicator->color(), platform::graphics::colors::darkGray);
    // Before any screen exists the usable height is the main screen's.
    EXPECT_EQ(indicator->frame(), platform::ui::Screen::main().bounds());
}

} // namespace
} // namespace harrowmere
