#include "platform/core/Bundle.h"

#include "platform/core/Settings.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::Bundle;
namespace fs = std::filesystem;

// resources/ with a plain file, a file without extension, a link inside and one leading out,
// a folder whose name looks like a file, a subfolder, and the downloaded assets.
class BundleTest : public testsupport::FreshHomeTest {
protected:
    fs::path root;

    void SetUp() override {
        FreshHomeTest::SetUp();
        root = home() / "resources";
        fs::create_directories(root / "Downloaded Assets");
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "folder.png");
        std::ofstream(root / "icon.png") << "png";
        std::ofstream(root / "codesJSON") << "[]";
        std::ofstream(root / "scenes" / "ship.scn") << "scene";
        std::ofstream(root / "Downloaded Assets" / "a.png") << "asset";
        std::ofstream(home() / "secret.txt") << "outside";
        fs::create_symlink("icon.png", root / "alias.png");
        fs::create_symlink(home() / "secret.txt", root / "escape.png");
        fs::create_symlink(home() / "secret.txt", root / "Downloaded Assets" / "escape.png");
    }
};

TEST_F(BundleTest, ConfiguredNamesResolveOnlyToRegularFilesInside) {
    const Bundle bundle(root);
    struct Case {
        std::string_view name;
        std::string_view type;
        bool found;
    };
    const Case cases[] = {
        {"icon", "png", true},
        {"icon.png", "", true},
        {"alias", "png", true},
        {"codesJSON", "", true},
        {"escape", "png", false},
        {"../secret", "txt", false},
        {"/etc/hostname", "", false},
        {"scenes/ship", "scn", false},
        {"folder", "png", false},
        {"missing", "png", false},
        {"", "", false},
        {"..", "", false},
        {".", "", false},
        {"icon", "../png", false},
        {"scenes", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + std::string(c.type));
        const std::optional<fs::path> file = bundle.configuredFile(c.name, c.type);
        EXPECT_EQ(file.has_value(), c.found);
        if (file) {
            EXPECT_EQ(file->parent_path(), root);
        }
    }
}

TEST_F(BundleTest, DownloadedAssetsAreFoundByFileNameOnly) {
    const Bundle bundle(root);
    EXPECT_EQ(bundle.downloadedAssetsFolder(), root / "Downloaded Assets");
    EXPECT_EQ(bundle.downloadedAsset("a.png"), root / "Downloaded Assets" / "a.png");
    for (const std::string_view name : {"b.png", "/", "..", "../icon.png", "", "escape.png"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(bundle.downloadedAsset(name), std::nullopt);
    }
    EXPECT_EQ(Bundle(home() / "empty").downloadedAssetsFolder(), std::nullopt);
}

TEST_F(BundleTest, LookupByNameAndTypeFindsFilesAndFolders) {
    const Bundle bundle(root);
    EXPECT_EQ(bundle.pathForResource("icon", "png"), root / "icon.png");
    EXPECT_EQ(bundle.pathForResource("scenes"), root / "scenes");
    EXPECT_EQ(bundle.pathForResource("icon", "jpg"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("scenes/ship", "scn"), std::nullopt);
    EXPECT_EQ(bundle.requireResource("codesJSON"), root / "codesJSON");
}

TEST_F(BundleTest, AMissingRequiredResourceStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Bundle bundle(root);
    EXPECT_DEATH(bundle.requireResource("VelkCallScreen", "mp4"),
                 "Fatal error: the bundle resource \"VelkCallScreen.mp4\" is missing");
}

TEST_F(BundleTest, TheMainBundleFollowsTheSetting) {
    platform::Settings::shared().override(platform::bundleSetting, root.string());
    EXPECT_EQ(Bundle::main().resourcePath(), root);
    platform::Settings::shared().clearOverrides();
    EXPECT_EQ(Bundle::main().resourcePath().filename(), "resources");
}

} // namespace
