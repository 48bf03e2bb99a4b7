/*
 * Opens the action menu and then the edit sheet on one tablet screen, and checks where each
 * popover points and what happens to its corner view. In both rounds the source rectangle is 50 by
 * 50 at the origin of a view that sits at the top right. Counting the screen's subviews before and
 * after tells whether that view stayed.
 */
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using TabletEditMode = TabletBuilderFixture;

// On a tablet the sheets point at a clear corner view; the menu's goes once it is shown, the
// edit sheet's stays.
TEST_F(TabletEditMode, SheetsArePopoversFromTheTopRightCorner) {
    AdSettings::shared().shareOn = true;
    setScreens(
        R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","editScreen":"","elements":[]}])");
    const auto screen = showScreen("canvas");
    const auto width = screen->view()->bounds().width();
    for (const bool editSheet : {false, true}) {
        SCOPED_TRACE(editSheet ? "Edit" : "Perform Action");
        // Counted anew in each round, since the edit sheet leaves a view behind.
        const auto before = screen->view()->subviews().size();
        editSheet ? screen->showEditMenu() : screen->openMenu();
        settle(0.5);
        const auto sheet = std::dynamic_pointer_cast<platform::ui::AlertController>(
            screen->navigationController()->presentedViewController());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->popoverPresentationController().sourceRect,
                  (platform::graphics::Rect{0, 0, 50, 50}));
        // The presentation holds the view weakly, so it may be gone once it is taken off the
        // screen.
        const auto anchor = sheet->popoverPresentationController().sourceView.lock();
        EXPECT_EQ(screen->view()->subviews().size(), before + (editSheet ? 1 : 0));
        if (editSheet) {
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(anchor->superview(), screen->view());
            EXPECT_EQ(anchor->frame(), (platform::graphics::Rect{width - 50, 0, 50, 50}));
        } else {
            EXPECT_TRUE(anchor == nullptr || anchor->superview() == nullptr) << "taken away once shown";
        }
        // Closes this sheet, so that the next round finds its own one presented.
        sheet->answer("Cancel");
        settle(0.5);
    }
}

} // namespace
} // namespace harrowmere::fixtures
