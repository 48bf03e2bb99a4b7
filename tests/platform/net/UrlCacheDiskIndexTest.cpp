#include "platform/net/internal/UrlCacheDiskIndex.h"

#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace platform::net {
namespace {

namespace fs = std::filesystem;

class UrlCacheDiskIndexTest : public testsupport::FreshHomeTest {
protected:
    // A file a previous run stored, used `age` seconds ago.
    void storedBefore(const std::string& name, std::size_t size, int age) {
        std::ofstream(home() / name) << std::string(size, 'x');
        fs::last_write_time(home() / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
};

TEST_F(UrlCacheDiskIndexTest, APreviousRunsFilesCountAndGoLeastRecentlyUsedFirst) {
    storedBefore("old.response", 100, 300);
    storedBefore("newer.response", 100, 200);
    storedBefore("newest.response", 100, 100);
    std::ofstream(home() / "other.partial") << "not the cache's";
    UrlCacheDiskIndex index;
    EXPECT_EQ(index.usage(home()), 300U);

    // Reading "old" makes it the most recently used; a new file comes after it.
    index.used(home(), "old.response");
    index.stored(home(), "fresh.response", 50);
    EXPECT_EQ(index.usage(home()), 350U);
    index.trim(home(), 200);
    EXPECT_FALSE(fs::exists(home() / "newer.response"));
    EXPECT_FALSE(fs::exists(home() / "newest.response"));
    EXPECT_TRUE(fs::exists(home() / "old.response"));
    EXPECT_TRUE(fs::exists(home() / "other.partial"));
    EXPECT_EQ(index.usage(home()), 150U);

    // Storing over a file replaces its size; a removed one no longer counts.
    index.stored(home(), "old.response", 10);
    index.removed(home(), "fresh.response");
    EXPECT_EQ(index.usage(home()), 10U);
}

TEST_F(UrlCacheDiskIndexTest, AnotherFolderIsReadAfresh) {
    storedBefore("kept.response", 40, 10);
    UrlCacheDiskIndex index;
    EXPECT_EQ(index.usage(home()), 40U);
    fs::create_directories(home() / "elsewhere");
    EXPECT_EQ(index.usage(home() / "elsewhere"), 0U);
    EXPECT_EQ(index.usage(home()), 40U);
}

// Another run on the home stores and drops answers in the same folder: what it did counts here
// from the next look at the folder on.
TEST_F(UrlCacheDiskIndexTest, AnotherRunsChangesToTheFolderCount) {
    storedBefore("mine.response", 40, 10);
    storedBefore("shared.response", 30, 20);
    UrlCacheDiskIndex index;
    EXPECT_EQ(index.usage(home()), 70U);

    // The folder's time has a coarse tick; the other run's change comes after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    storedBefore("theirs.response", 60, 5);
    fs::remove(home() / "shared.response");
    EXPECT_EQ(index.usage(home()), 100U);
    index.trim(home(), 60);
    EXPECT_FALSE(fs::exists(home() / "mine.response"));
    EXPECT_TRUE(fs::exists(home() / "theirs.response"));
    EXPECT_EQ(index.usage(home()), 60U);
}

} // namespace
} // namespace platform::net
