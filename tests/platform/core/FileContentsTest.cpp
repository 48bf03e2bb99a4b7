#include "platform/core/FileContents.h"

#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileContentsTest : public testsupport::FreshHomeTest {};

TEST_F(FileContentsTest, ReadsEveryByteOfARegularFile) {
    for (const std::string& contents : {std::string(), std::string("line\r\n\0\xff tail", 13)}) {
        const fs::path file = home() / "data.bin";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
        EXPECT_EQ(platform::readFileContents(file), contents);
    }
}

TEST_F(FileContentsTest, GivesNothingForWhatIsNotARegularFile) {
    EXPECT_EQ(platform::readFileContents(home() / "missing"), std::nullopt);
    EXPECT_EQ(platform::readFileContents(home()), std::nullopt);
}

} // namespace
