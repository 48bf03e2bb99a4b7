/*
 * Checks the functions that let a script find and describe views: which views show a text, whether
 * a touch would reach one, and what the text dump says. Each test builds a small tree in the
 * fixture's 375 by 667 window and compares the answer with positions worked out by hand. Frames
 * are given in the parent's coordinates while touch points and dumped frames are in the window's,
 * so the expected numbers add up the origins along the way. The last test puts a time limit on a
 * tree with thousands of items.
 */
#include "app/program/ViewInspection.h"

#include "app/program/TreeDump.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TableViewCell.h"
#include "tests/support/system/SystemFixture.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using platform::graphics::Rect;
using platform::ui::Label;

class ViewInspectionTest : public fixtures::SystemFixture {
protected:
    // Returns the label after adding it, so a caller can hide or fade it in the same statement.
    std::shared_ptr<Label> addLabel(const std::shared_ptr<platform::ui::View>& parent, const char* text,
                                    Rect frame) {
        auto label = std::make_shared<Label>(frame);
        label->setText(text);
        parent->addSubview(label);
        return label;
    }

    void SetUp() override {
        SystemFixture::SetUp();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(Rect{0, 0, 375, 667});
};

TEST_F(ViewInspectionTest, OnlyViewsAPersonCouldSeeCountAsShown) {
    auto container = std::make_shared<platform::ui::View>(Rect{0, 0, 375, 667});
    window->addSubview(container);
    // Each label after the first differs from it in one respect that should keep it from being
    // found. "Off screen" starts at x 400 in a window 375 wide.
    addLabel(container, "Plain", {10, 10, 100, 20});
    addLabel(container, "Hidden", {10, 40, 100, 20})->setHidden(true);
    addLabel(container, "Clear", {10, 70, 100, 20})->setAlpha(0);
    addLabel(container, "Off screen", {400, 10, 100, 20});
    auto fadedParent = std::make_shared<platform::ui::View>(Rect{0, 100, 375, 100});
    fadedParent->setAlpha(0);
    container->addSubview(fadedParent);
    // This label is itself opaque and on screen; only the alpha of its parent makes it invisible.
    addLabel(fadedParent, "Inside a clear view", {10, 10, 100, 20});
    auto button = std::make_shared<platform::ui::Button>(Rect{10, 300, 100, 44});
    button->setTitle("Go", platform::ui::controlState::Normal);
    container->addSubview(button);
    // Carries the same text as the visible label, so the count of 1 below also shows that views
    // outside the window are not found.
    const auto detached = std::make_shared<Label>(Rect{0, 0, 10, 10});
    detached->setText("Plain");

    EXPECT_EQ(visibleViewsShowing(*window, "Plain").size(), 1U);
    EXPECT_FALSE(isVisible(*detached, *window));
    // "Plai" is the start of a text that is on screen: a view matches by its whole text, not by a
    // part.
    for (const char* text : {"Hidden", "Clear", "Off screen", "Inside a clear view", "Plai"}) {
        EXPECT_TRUE(visibleViewsShowing(*window, text).empty()) << text;
    }
    // The button's title and its title label both show it; the label is drawn on top.
    const auto go = visibleViewsShowing(*window, "Go");
    ASSERT_FALSE(go.empty());
    // Results run from the topmost view down, so the title label comes first and the button last.
    EXPECT_TRUE(go.front().view->isDescendantOf(*button));
    EXPECT_EQ(go.back().view, button);
}

TEST_F(ViewInspectionTest, AViewIsReachedOnlyWhenNothingDrawnOverItWouldTakeTheTouch) {
    using platform::ui::View;
    // What findInReach should answer for the label: the point to touch, in window coordinates, and
    // the view that would take the touch instead, or null when the label is reached.
    struct Scene {
        std::shared_ptr<Label> label;
        std::shared_ptr<View> cover;
        platform::graphics::Point touchPoint;
    };
    // The spinner spans x 150 to 190 and overlaps the label at x 10 to 210, but not its centre at
    // 110. The expected cover is therefore the overlay itself and not the spinner.
    const auto overlay = [this](bool takesTouches) {
        auto cover = std::make_shared<View>(window->bounds());
        cover->setUserInteractionEnabled(takesTouches);
        cover->addSubview(std::make_shared<platform::ui::ActivityIndicatorView>(
            Rect{150, 300, 40, 40}, platform::ui::ActivityIndicatorViewStyle::Gray));
        return cover;
    };
    // The scenes are functions, not finished trees, because they share one window: each is built
    // only after the previous one has been cleared away.
    const std::pair<const char*, std::function<Scene()>> scenes[] = {
        {"under an overlay that takes touches",
         [&] {
             auto label = addLabel(window, "Tide", {10, 300, 200, 40});
             auto cover = overlay(true);
             window->addSubview(cover);
             return Scene{label, cover, {110, 320}};
         }},
        {"under an overlay that lets touches through",
         [&] {
             auto label = addLabel(window, "Tide", {10, 300, 200, 40});
             window->addSubview(overlay(false));
             return Scene{label, nullptr, {110, 320}};
         }},
        {"over an overlay",
         [&] {
             window->addSubview(overlay(true));
             return Scene{addLabel(window, "Tide", {10, 300, 200, 40}), nullptr, {110, 320}};
         }},
        {"inside a button",
         [&] {
             auto button = std::make_shared<platform::ui::Button>(Rect{10, 300, 200, 40});
             window->addSubview(button);
             // The button lies under its own label and is no cover. The label's centre (100, 20)
             // plus the button's origin (10, 300) gives the touch point (110, 320).
             return Scene{addLabel(button, "Tide", {0, 0, 200, 40}), nullptr, {110, 320}};
         }},
        {"inside a cell",
         [&] {
             auto cell = std::make_shared<platform::ui::TableViewCell>();
             cell->setFrame({0, 300, 375, 44});
             cell->textLabel()->setText("Tide");
             window->addSubview(cell);
             cell->layoutIfNeeded();
             // The cell places its text label during layout, so the expected point is computed
             // from the laid-out frame instead of being written down.
             const auto frame = cell->textLabel()->convertRectTo(cell->textLabel()->bounds(), window.get());
             return Scene{cell->textLabel(), nullptr, frame.center()};
         }},
        {"half out of a view that clips",
         [&] {
             auto clipping = std::make_shared<View>(Rect{0, 300, 100, 100});
             clipping->setClipsToBounds(true);
             window->addSubview(clipping);
             // In the window the label spans x 50 to 150, but the clipping view ends at 100. The
             // touch point is the centre of the part left showing, x 50 to 100, which gives 75 and
             // not 100.
             return Scene{addLabel(clipping, "Tide", {50, 40, 100, 20}), nullptr, {75, 350}};
         }},
        {"under a sibling of its container",
         [&] {
             auto container = std::make_shared<View>(Rect{0, 300, 375, 100});
             window->addSubview(container);
             auto label = addLabel(container, "Tide", {10, 10, 100, 20});
             // The label spans y 310 to 330 in the window and this view y 280 to 340, so it covers
             // the label although it is a sibling of the container, not of the label.
             auto sibling = std::make_shared<View>(Rect{0, 280, 375, 60});
             window->addSubview(sibling);
             return Scene{label, sibling, {60, 320}};
         }},
    };
    for (const auto& [name, build] : scenes) {
        // Clears the previous scene but keeps the window's own status bar. The loop walks a copy
        // of the list, since removing a view changes the window's list.
        for (const auto subviews = window->subviews(); const auto& subview : subviews) {
            if (subview.get() != &window->statusBar()) {
                subview->removeFromSuperview();
            }
        }
        const auto scene = build();
        const auto found = findInReach(*scene.label, *window);
        ASSERT_TRUE(found) << name;
        // A covered view is still found; the result names what lies over it, and callers have to
        // look at cover.
        EXPECT_EQ(found->cover, scene.cover) << name;
        EXPECT_NEAR(found->touchPoint.x, scene.touchPoint.x, 0.01) << name;
        EXPECT_NEAR(found->touchPoint.y, scene.touchPoint.y, 0.01) << name;
    }
}

TEST_F(ViewInspectionTest, TheDumpIndentsByDepthAndNamesWhatEachViewShows) {
    auto container = std::make_shared<platform::ui::View>(Rect{0, 20, 200, 100});
    window->addSubview(container);
    // The dump shows this frame as (10.3,25): x is rounded to one decimal, and y is 5 plus the
    // container's 20.
    auto label = addLabel(container, "Say \"hi\"", {10.26, 5, 50, 20});
    label->setAlpha(0.5);
    // Hidden views are dumped too, marked as hidden, although the search for visible views leaves
    // them out.
    addLabel(container, "Gone", {0, 0, 1, 1})->setHidden(true);
    auto shrinking = addLabel(container, "Shrinks to half", {0, 40, 80, 20});
    shrinking->setAdjustsFontSizeToFitWidth(true);
    // The text fits at a line height of 12.9 instead of 19.8, about 0.65 of full size. That is
    // above the limit of 0.5, so the dump names the smaller font and does not say truncated.
    shrinking->setMinimumScaleFactor(0.5);
    shrinking->setTextAlignment(platform::ui::TextAlignment::center);

    const std::string dump = dumpTree(*window);
    EXPECT_NE(dump.find("Window (0,0 375x667)\n"), std::string::npos) << dump;
    // Each level indents by two spaces. The line breaks around the pattern make it match a whole
    // line, so a wrong depth or an extra remark on the line fails.
    EXPECT_NE(dump.find("\n  View (0,20 200x100)\n"), std::string::npos) << dump;
    // Labels tell where their lines are drawn, and when the text was shrunk or cut to fit.
    EXPECT_NE(
        dump.find(
            "\n    Label (10.3,25 50x20) \"Say \\\"hi\\\"\" text (10.3,25.1 50x19.8) truncated alpha 0.5\n"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n    Label (0,20 1x1) \"Gone\" text (0,10.6 1x19.8) truncated hidden\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n    Label (0,60 80x20) \"Shrinks to half\" text (0,63.5 80x12.9) font 11.1\n"),
              std::string::npos)
        << dump;
    // Dumping twice gives the same text, so taking a dump changes nothing that a dump shows.
    EXPECT_EQ(dump, dumpTree(*window));
}

// Inspection is linear in the tree: thousands of tabs are dumped and searched at once.
TEST_F(ViewInspectionTest, TwoThousandTabsAreDumpedInWellUnderASecond) {
    auto bar = std::make_shared<platform::ui::TabBar>(Rect{0, 618, 375, 49});
    std::vector<std::shared_ptr<platform::ui::TabBarItem>> items;
    for (int tab = 0; tab < 2000; ++tab) {
        items.push_back(
            std::make_shared<platform::ui::TabBarItem>("Tab " + std::to_string(tab), std::nullopt, tab));
    }
    bar->setItems(items);
    window->addSubview(bar);
    // Layout is done before the clock starts, so the limit covers only the dump and the search.
    window->layoutIfNeeded();
    const auto started = std::chrono::steady_clock::now();
    const std::string dump = dumpTree(*window);
    EXPECT_EQ(visibleViewsShowing(*window, "Tab 1999").size(), 1U);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_NE(dump.find(") \"Tab 1999\"\n"), std::string::npos);
}

} // namespace
} // namespace harrowmere::program
