#include "platform/core/SharedFile.h"

#include "platform/core/AtomicFile.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class SharedFileTest : public testsupport::FreshHomeTest {
protected:
    fs::path file() const { return home() / "stored.json"; }
};

TEST_F(SharedFileTest, ASnapshotTellsEachVersionApart) {
    EXPECT_EQ(platform::readFileSnapshot(file()).identity, std::nullopt);
    ASSERT_TRUE(platform::writeFileAtomically(file(), "{}").ok());
    const platform::FileSnapshot first = platform::readFileSnapshot(file());
    ASSERT_TRUE(first.identity);
    EXPECT_EQ(first.contents, "{}");
    EXPECT_EQ(platform::fileIdentity(file()), first.identity);

    // The same bytes saved again are another version.
    ASSERT_TRUE(platform::writeFileAtomically(file(), "{}").ok());
    EXPECT_NE(platform::fileIdentity(file()), first.identity);

    // Something that is not a regular file is there but cannot be read.
    fs::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    const platform::FileSnapshot pipe = platform::readFileSnapshot(file());
    EXPECT_TRUE(pipe.identity);
    EXPECT_EQ(pipe.contents, std::nullopt);
}

TEST_F(SharedFileTest, TheLockIsHeldByOneHolderAtATime) {
    {
        platform::Result<platform::FileLock> held = platform::FileLock::acquire(file());
        ASSERT_TRUE(held) << held.error().message();
        const auto waiting = platform::FileLock::acquire(file(), std::chrono::milliseconds(50));
        ASSERT_FALSE(waiting);
        EXPECT_NE(waiting.error().message().find("held"), std::string::npos) << waiting.error().message();
    }
    EXPECT_TRUE(platform::FileLock::acquire(file(), std::chrono::milliseconds(50)));
    EXPECT_TRUE(fs::exists(platform::FileLock::lockFileOf(file())));
}

} // namespace
