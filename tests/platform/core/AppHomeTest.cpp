#include "platform/core/AppHome.h"

#include "tests/support/FreshHomeTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::AppHome;

class AppHomeTest : public testsupport::FreshHomeTest {};

TEST_F(AppHomeTest, FoldersAreCreatedOnFirstUseBelowTheRoot) {
    AppHome& appHome = AppHome::shared();
    EXPECT_EQ(appHome.root(), home());
    EXPECT_FALSE(std::filesystem::exists(home() / "Documents"));

    const std::filesystem::path expected[] = {home() / "Documents", home() / "Library/Preferences",
                                              home() / "Library/Caches", home() / "tmp",
                                              home() / "Library/Group Containers/group.sample"};
    const std::filesystem::path actual[] = {appHome.documents(), appHome.preferences(), appHome.caches(),
                                            appHome.temporary(), appHome.appGroupContainer("group.sample")};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(actual[i], expected[i]);
        EXPECT_TRUE(std::filesystem::is_directory(expected[i])) << expected[i];
    }
}

} // namespace
