#include "platform/core/PersonalFolders.h"

#include "platform/core/Settings.h"
#include "tests/support/FreshHomeTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::PersonalFolders;

// The desktop of a person whose home and configuration are folders of the test's own.
class PersonalFoldersTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        keep("HOME");
        keep("XDG_CONFIG_HOME");
        ::setenv("HOME", (home() / "person").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home() / "config").c_str(), 1);
        fs::create_directories(home() / "config");
    }
    void TearDown() override {
        for (const auto& [name, value] : kept_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        FreshHomeTest::TearDown();
    }
    void userFolders(const std::string& text) { std::ofstream(home() / "config" / "user-dirs.dirs") << text; }

private:
    void keep(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(PersonalFoldersTest, OnlyTheDesktopsOwnRunUsesTheUserFoldersTheFileNames) {
    userFolders("# written by xdg-user-dirs-update\n"
                "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"
                "XDG_PICTURES_DIR=\"/photos/old\"\n"
                "  XDG_PICTURES_DIR=\"$HOME/My \\\"Pictures\\\"\"  \n");
    auto& folders = PersonalFolders::shared();
    EXPECT_EQ(folders.pictures(), home() / "Pictures");
    EXPECT_EQ(folders.downloads(), home() / "Downloads");

    folders.useDesktopFolders(true);
    EXPECT_EQ(folders.pictures(), home() / "person" / "My \"Pictures\"" / "Harrowmere")
        << "the last line wins";
    EXPECT_EQ(folders.downloads(), home() / "person" / "Fetched");
}

TEST_F(PersonalFoldersTest, FoldersTheFileDoesNotNameOrSetToTheHomeAreTheUsualOnes) {
    PersonalFolders::shared().useDesktopFolders(true);
    EXPECT_EQ(PersonalFolders::shared().pictures(), home() / "person" / "Pictures" / "Harrowmere")
        << "no user-folders file";

    userFolders(
        "XDG_PICTURES_DIR=\"$HOME/\"\nXDG_DOWNLOAD_DIR=relative/unquoted\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
    EXPECT_EQ(PersonalFolders::shared().pictures(), home() / "person" / "Pictures" / "Harrowmere");
    EXPECT_EQ(PersonalFolders::shared().downloads(), home() / "person" / "Downloads");
    EXPECT_EQ(platform::xdgUserFolder("XDG_DESKTOP_DIR"), home() / "person" / "Desk");
}

} // namespace
