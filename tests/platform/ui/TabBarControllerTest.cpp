/*
 * Checks how a TabBarController keeps its list of controllers, the selected one, the views in the
 * window and the tab bar in step. The controller is put in the window while its list is still
 * empty, so the tests change a list that is already on screen. Selection arrives by two routes: a
 * tap on the bar passes through the delegate, while setSelectedIndex acts at once and stays
 * silent.
 */
#include "platform/ui/controllers/TabBarController.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"
#include "tests/platform/ui/RecordingControllers.h"
#include "tests/platform/ui/WindowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::ui::NavigationController;
using platform::ui::TabBarController;
using platform::ui::ViewController;
using ::testing::ElementsAre;

class TabBarControllerTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        show(tabs);
    }

    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<ViewController> first = testsupport::titledController("first");
    std::shared_ptr<ViewController> second = testsupport::titledController("second");
};

// With no controllers the index is an empty optional rather than 0, and the bar is the one subview
// left.
TEST_F(TabBarControllerTest, AnEmptyListSelectsNothingAndShowsOnlyTheBar) {
    tabs->setViewControllers({});

    EXPECT_EQ(tabs->selectedIndex(), std::nullopt);
    EXPECT_EQ(tabs->selectedViewController(), nullptr);
    EXPECT_THAT(tabs->view()->subviews(), ElementsAre(tabs->tabBar()));
}

TEST_F(TabBarControllerTest, OnlyTheSelectedTabIsInTheWindow) {
    tabs->setViewControllers({first, second});
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_TRUE(first->hasAppeared());
    // The view of an unselected tab is not even loaded until the tab is picked.
    EXPECT_FALSE(second->isViewLoaded());

    tabs->setSelectedIndex(1);

    EXPECT_EQ(tabs->selectedViewController(), second);
    EXPECT_EQ(first->view()->window(), nullptr);
    EXPECT_FALSE(first->isAppearing());
    EXPECT_EQ(second->view()->window(), window);
    EXPECT_TRUE(second->hasAppeared());
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 1u);
}

TEST_F(TabBarControllerTest, TheBarShowsEachControllersItem) {
    // The bar takes the item of the direct child, here the navigation controller, so "Home" is
    // shown and not the root's title "first". An item left alone shows its controller's title, as
    // "second" does.
    const auto navigation = NavigationController::withRoot(first);
    navigation->tabBarItem()->setTitle("Home");
    tabs->setViewControllers({navigation, second});

    ASSERT_EQ(tabs->tabBar()->items().size(), 2u);
    EXPECT_EQ(tabs->tabBar()->items()[0]->title(), "Home");
    EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "second");
    // The lookup climbs through the navigation controller to the tabs above it.
    EXPECT_EQ(first->tabBarController(), tabs);
}

// Refuses a single controller and records the selections it is told about. While refused is null,
// it lets through any real controller.
class Gatekeeper final : public platform::ui::TabBarControllerDelegate {
public:
    bool shouldSelect(TabBarController&, const std::shared_ptr<ViewController>& controller) override {
        return controller != refused;
    }
    void didSelect(TabBarController&, const std::shared_ptr<ViewController>& controller) override {
        selected.push_back(controller);
    }
    std::shared_ptr<ViewController> refused;
    std::vector<std::shared_ptr<ViewController>> selected;
};

TEST_F(TabBarControllerTest, ATappedTabIsSelectedOnlyWhenTheDelegateAgrees) {
    const auto third = testsupport::titledController("third");
    tabs->setViewControllers({first, second, third});
    const auto gatekeeper = std::make_shared<Gatekeeper>();
    gatekeeper->refused = second;
    tabs->setDelegate(gatekeeper);

    // A refused tap must leave both the controller's selection and the bar's highlight on tab 0,
    // or the two would disagree.
    tabs->tabBar()->itemTapped(1);
    EXPECT_EQ(tabs->selectedViewController(), first);
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 0u);

    tabs->tabBar()->itemTapped(2);
    EXPECT_EQ(tabs->selectedViewController(), third);
    EXPECT_THAT(gatekeeper->selected, ElementsAre(third));

    tabs->setSelectedIndex(0);
    EXPECT_THAT(gatekeeper->selected, ElementsAre(third)) << "selecting from code tells no one";
}

TEST_F(TabBarControllerTest, ReplacingTheListKeepsTheSelectionWhenItStays) {
    const auto third = testsupport::titledController("third");
    tabs->setViewControllers({first, second});
    tabs->setSelectedIndex(1);

    // The selection follows the controller, not just the list: second is in both lists and stays
    // selected, while first is dropped and loses its parent.
    tabs->setViewControllers({third, second});
    EXPECT_EQ(tabs->selectedViewController(), second);
    EXPECT_EQ(first->parent(), nullptr);

    // The selected controller is now gone, so the selection falls back to third and the old view
    // leaves the window.
    tabs->setViewControllers({third});
    EXPECT_EQ(tabs->selectedViewController(), third);
    EXPECT_EQ(second->view()->window(), nullptr);
}

} // namespace
