#include "foundation/VelkAlertView.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/Answerable.h"
#include "tests/support/system/SystemFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VelkAlertViewTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
};

TEST_F(VelkAlertViewTest, WithoutAListItHasOneOkButtonThatOnlyClosesIt) {
    const auto alert = VelkAlertView::make("Error", std::nullopt);
    alert->show();

    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), std::nullopt);
    EXPECT_THAT(alert->answerTitles(), ElementsAre("OK"));
    ASSERT_TRUE(alert->answer("OK"));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
}

TEST_F(VelkAlertViewTest, AnEmptyListGivesNoButton) {
    const auto alert = VelkAlertView::make("Saving JSON...", "", VelkAlertView::Actions{});
    alert->show();

    EXPECT_TRUE(alert->isVisible());
    EXPECT_THAT(alert->answerTitles(), IsEmpty());
    alert->dismiss(0, false);
}

TEST_F(VelkAlertViewTest, EachButtonRunsItsOwnActionInListOrder) {
    std::vector<std::string> ran;
    const auto alert =
        VelkAlertView::make("Error", "The configuration could not be loaded.",
                            VelkAlertView::Actions{{[&] { ran.push_back("refresh"); }, "Refresh"},
                                                   {[&] { ran.push_back("cancel"); }, "Cancel"},
                                                   {{}, "Close"},
                                                   {[&] { ran.push_back("untitled"); }, std::nullopt}});
    alert->show();
    EXPECT_THAT(alert->answerTitles(), ElementsAre("Refresh", "Cancel", "Close", ""));

    ASSERT_TRUE(alert->answer("Cancel"));
    EXPECT_THAT(ran, ElementsAre("cancel"));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(VelkAlertViewTest, AButtonWithoutAClosureOrWithoutAnEntryOnlyClosesTheAlert) {
    bool ran = false;
    const auto withoutClosure =
        VelkAlertView::make("Title", std::nullopt, VelkAlertView::Actions{{{}, "Close"}});
    withoutClosure->show();
    ASSERT_TRUE(withoutClosure->answer("Close"));
    EXPECT_FALSE(withoutClosure->isVisible());

    const auto replacedList = VelkAlertView::make(
        "Title", std::nullopt,
        VelkAlertView::Actions{{[&] { ran = true; }, "First"}, {[&] { ran = true; }, "Second"}});
    replacedList->show();
    replacedList->actions = VelkAlertView::Actions{{[&] { ran = true; }, "First"}};
    ASSERT_TRUE(replacedList->answer("Second"));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(replacedList->isVisible());
}

TEST_F(VelkAlertViewTest, AnActionMayShowTheNextAlert) {
    std::shared_ptr<VelkAlertView> next;
    const auto first =
        VelkAlertView::make("First", std::nullopt,
                            VelkAlertView::Actions{{[&] {
                                                        next = VelkAlertView::make("Second", std::nullopt);
                                                        next->show();
                                                    },
                                                    "Go on"}});
    first->show();
    ASSERT_TRUE(first->answer("Go on"));

    ASSERT_NE(next, nullptr);
    EXPECT_EQ(platform::ui::AlertView::current(), next);
    const auto answerable = platform::ui::topmostAnswerable(*window);
    ASSERT_NE(answerable, nullptr);
    EXPECT_THAT(answerable->answerTitles(), ElementsAre("OK"));
}

} // namespace
} // namespace harrowmere
