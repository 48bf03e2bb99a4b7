#include "foundation/ViewExtensions.h"

#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;
using platform::ui::View;
using ::testing::ElementsAre;

constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};

std::shared_ptr<View> coloured(platform::graphics::Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

class SubviewWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        root->addSubview(label);
        root->addSubview(group);
        group->addSubview(innerImage);
        root->addSubview(outerImage);
    }

    std::vector<View*> visitedFor(std::string_view text) {
        std::vector<View*> visited;
        performWithAction([&](View& view) { visited.push_back(&view); }, *root, text);
        return visited;
    }

    std::shared_ptr<View> root = std::make_shared<View>();
    std::shared_ptr<View> label = std::make_shared<platform::ui::Label>();
    std::shared_ptr<View> group = std::make_shared<View>();
    std::shared_ptr<View> innerImage = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<View> outerImage = std::make_shared<platform::ui::ImageView>();
};

TEST_F(SubviewWalkTest, VisitsChildrenBeforeLaterSiblingsAndNeverTheReceiver) {
    EXPECT_THAT(visitedFor("frame"),
                ElementsAre(label.get(), group.get(), innerImage.get(), outerImage.get()));
}

TEST_F(SubviewWalkTest, MatchesTheTextAnywhereInTheDescriptionCaseSensitively) {
    EXPECT_THAT(visitedFor("ImageView"), ElementsAre(innerImage.get(), outerImage.get()));
    EXPECT_THAT(visitedFor("imageview"), ElementsAre());
}

TEST(ScreenshotTest, DrawsTheViewFromItsOriginAtTheOtherViewsSize) {
    auto view = coloured({{0, 0}, {20, 10}}, blue);
    view->addSubview(coloured({{0, 0}, {10, 10}}, red));
    const auto sizeOnly = std::make_shared<View>(platform::graphics::Rect{{50, 50}, {10, 5}});

    const auto picture = takeScreenshotOfView(*view, *sizeOnly);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (platform::graphics::Size{10, 5}));
    EXPECT_EQ(picture->pixelColor(0, 0), red);
    EXPECT_EQ(picture->pixelColor(picture->pixelWidth() - 1, picture->pixelHeight() - 1), red);

    const auto whole = takeScreenshotOfView(*view, *view);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->pixelColor(whole->pixelWidth() - 1, 0), blue);
}

TEST(ScreenshotTest, AnEmptySizeGivesNoPicture) {
    const auto view = coloured({{0, 0}, {20, 10}}, blue);
    EXPECT_EQ(takeScreenshotOfView(*view, View()), std::nullopt);
}

TEST(RoundedMaskTest, RoundsOnlyTheChosenCorners) {
    const auto view = coloured({{0, 0}, {10, 10}}, red);
    roundWithCorners(*view, platform::graphics::Corners::topLeft);
    const auto picture = platform::ui::Renderer::render(*view, 4);
    ASSERT_TRUE(picture);
    EXPECT_LT(picture->pixelColor(0, 0).alpha, 0.5);
    EXPECT_EQ(picture->pixelColor(39, 0), red);
    EXPECT_EQ(picture->pixelColor(0, 39), red);
}

TEST(ViewFromNibTest, GivesTheFirstTopLevelObjectOnlyWhenItIsAView) {
    auto& layouts = platform::ui::LayoutRegistry::shared();
    const auto card = std::make_shared<View>();
    layouts.registerNib("CardView", [card](const auto&) {
        return std::vector<std::shared_ptr<platform::Object>>{card, std::make_shared<View>()};
    });
    layouts.registerNib("ControllerFirst", [](const auto&) {
        return std::vector<std::shared_ptr<platform::Object>>{std::make_shared<platform::Object>(),
                                                              std::make_shared<View>()};
    });
    layouts.registerNib("Empty",
                        [](const auto&) { return std::vector<std::shared_ptr<platform::Object>>{}; });

    EXPECT_EQ(getViewWithAClass("CardView"), card);
    EXPECT_EQ(getViewWithAClass("ControllerFirst"), nullptr);
    EXPECT_EQ(getViewWithAClass("Empty"), nullptr);
}

} // namespace
} // namespace harrowmere
