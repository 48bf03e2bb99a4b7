#include "platform/core/AtomicFile.h"

#include "platform/core/FileContents.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testsupport::FreshHomeTest {};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const fs::path file = home() / "data.json";
    EXPECT_EQ(platform::writeFileAtomically(file, "first"), std::nullopt);
    std::ofstream(fs::path(file) += ".tmp") << "left over from a crash";
    EXPECT_EQ(platform::writeFileAtomically(file, "second"), std::nullopt);
    EXPECT_EQ(platform::readFileContents(file), "second");
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(AtomicFileTest, AFailedRenameKeepsWhatWasThere) {
    // A non-empty folder cannot be replaced by a file.
    const fs::path target = home() / "folder";
    fs::create_directories(target / "inside");
    const std::optional<platform::Failure> failure = platform::writeFileAtomically(target, "new");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find(target.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(fs::path(target) += ".tmp"));

    EXPECT_TRUE(platform::writeFileAtomically(home() / "missing" / "file", "x"));
}

} // namespace
