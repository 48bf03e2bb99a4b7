#include "app/program/ViewInspection.h"

#include "app/program/TreeDump.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using platform::graphics::Rect;
using platform::ui::Label;

class ViewInspectionTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<Label> addLabel(const std::shared_ptr<platform::ui::View>& parent, const char* text,
                                    Rect frame) {
        auto label = std::make_shared<Label>(frame);
        label->setText(text);
        parent->addSubview(label);
        return label;
    }

    void SetUp() override {
        FreshHomeTest::SetUp();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(Rect{0, 0, 375, 667});
};

TEST_F(ViewInspectionTest, OnlyViewsAPersonCouldSeeCountAsShown) {
    auto container = std::make_shared<platform::ui::View>(Rect{0, 0, 375, 667});
    window->addSubview(container);
    addLabel(container, "Plain", {10, 10, 100, 20});
    addLabel(container, "Hidden", {10, 40, 100, 20})->setHidden(true);
    addLabel(container, "Clear", {10, 70, 100, 20})->setAlpha(0);
    addLabel(container, "Off screen", {400, 10, 100, 20});
    auto fadedParent = std::make_shared<platform::ui::View>(Rect{0, 100, 375, 100});
    fadedParent->setAlpha(0);
    container->addSubview(fadedParent);
    addLabel(fadedParent, "Inside a clear view", {10, 10, 100, 20});
    auto button = std::make_shared<platform::ui::Button>(Rect{10, 300, 100, 44});
    button->setTitle("Go", platform::ui::controlState::Normal);
    container->addSubview(button);
    const auto detached = std::make_shared<Label>(Rect{0, 0, 10, 10});
    detached->setText("Plain");

    EXPECT_EQ(visibleViewsShowing(*window, "Plain").size(), 1U);
    EXPECT_FALSE(isVisible(*detached, *window));
    for (const char* text : {"Hidden", "Clear", "Off screen", "Inside a clear view", "Plai"}) {
        EXPECT_TRUE(visibleViewsShowing(*window, text).empty()) << text;
    }
    // The button's title and its title label both show it; the label is drawn on top.
    const auto go = visibleViewsShowing(*window, "Go");
    ASSERT_FALSE(go.empty());
    EXPECT_TRUE(go.front()->isDescendantOf(*button));
    EXPECT_EQ(go.back(), button);
}

TEST_F(ViewInspectionTest, TheDumpIndentsByDepthAndNamesWhatEachViewShows) {
    auto container = std::make_shared<platform::ui::View>(Rect{0, 20, 200, 100});
    window->addSubview(container);
    auto label = addLabel(container, "Say \"hi\"", {10.26, 5, 50, 20});
    label->setAlpha(0.5);
    addLabel(container, "Gone", {0, 0, 1, 1})->setHidden(true);

    const std::string dump = dumpTree(*window);
    EXPECT_NE(dump.find("Window (0,0 375x667)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n  View (0,20 200x100)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    Label (10.3,25 50x20) \"Say \\\"hi\\\"\" alpha 0.5\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n    Label (0,20 1x1) \"Gone\" hidden\n"), std::string::npos) << dump;
    EXPECT_EQ(dump, dumpTree(*window));
}

} // namespace
} // namespace harrowmere::program
