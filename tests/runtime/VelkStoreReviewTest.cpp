/*
 * Runs the same action twice, first with a navigation stack and then without one, and checks that
 * the platform's review counter rises by two while the stack and the alerts stay untouched.
 */
#include "runtime/VelkStoreReview.h"

#include "foundation/VelkNavigationController.h"
#include "platform/kits/StoreReview.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using VelkStoreReviewTest = fixtures::ActionFixture;

TEST_F(VelkStoreReviewTest, EachTapAsksThePlatformOnceAndChangesNothingElse) {
    const auto navigation = showStack(std::make_shared<fixtures::TestScreen>());
    // Only the difference is checked, so requests counted earlier do not matter.
    const auto before = platform::kits::StoreReview::requestCount();

    run(actionItem("VelkStoreReview"), navigation);
    run(actionItem("VelkStoreReview"));
    settle();

    EXPECT_EQ(platform::kits::StoreReview::requestCount(), before + 2);
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_TRUE(currentAlert().empty());
}

} // namespace
} // namespace harrowmere
