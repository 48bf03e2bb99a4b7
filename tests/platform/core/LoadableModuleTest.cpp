#include "platform/core/LoadableModule.h"

#include "platform/core/ConsoleLog.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::loadModuleFrom;

class LoadableModuleTest : public testsupport::FreshHomeTest {};

TEST_F(LoadableModuleTest, AModuleOfThisBuildHandsOutItsInterface) {
    // The program's own media module, linked beside every test program.
    const auto loaded =
        loadModuleFrom(platform::moduleFolders(), "harrowmere_media.so", "harrowmere_media_module");
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_NE(*loaded, nullptr);
}

TEST_F(LoadableModuleTest, AMissingBrokenOrForeignModuleIsAFailureThatSaysWhich) {
    const fs::path broken = home() / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "harrowmere_media.so") << "not a shared library";
    const fs::path empty = home() / "empty";
    fs::create_directories(empty);
    const struct {
        std::vector<fs::path> folders;
        const char* entry;
        std::string expected;
    } cases[] = {
        {{empty}, "harrowmere_media_module", "not found in " + empty.string()},
        {{broken}, "harrowmere_media_module", "cannot be loaded"},
        {{HARROWMERE_OTHER_BUILD_FOLDER}, "harrowmere_media_module", "is of another build"},
        {platform::moduleFolders(), "harrowmere_no_such_module", "has no harrowmere_no_such_module"},
        // The first folder that has the file is the one used, even when a later one would do.
        {{HARROWMERE_OTHER_BUILD_FOLDER, platform::moduleFolders().front()},
         "harrowmere_media_module",
         "is of another build"},
    };
    for (const auto& each : cases) {
        const auto loaded = loadModuleFrom(each.folders, "harrowmere_media.so", each.entry);
        ASSERT_FALSE(loaded) << each.expected;
        EXPECT_NE(loaded.error().message().find(each.expected), std::string::npos)
            << loaded.error().message();
    }
}

TEST_F(LoadableModuleTest, AModuleThatCannotBeLoadedIsOneConsoleLine) {
    const platform::ConsoleCapture console;
    EXPECT_EQ(platform::loadModule("harrowmere_nowhere.so", "harrowmere_nowhere_module"), nullptr);
    ASSERT_EQ(console.lines().size(), 1U);
    EXPECT_NE(console.lines().front().find("harrowmere_nowhere.so Error Function 'loadModule(_:entry:)'"),
              std::string::npos)
        << console.lines().front();
}

} // namespace
