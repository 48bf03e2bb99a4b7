/*
 * Checks the lookup that answers a remote address with a file from the bundle's "Downloaded
 * Assets" folder. An address qualifies when it contains the host of the current configuration data
 * URL and its last path component names a regular file in that folder. The fixture builds a bundle
 * on disk and sets the data URL before each test. The last test reads that URL from a second
 * thread while it is being replaced.
 */
#include "runtime/VelkResourceHandler.h"

#include "platform/core/Bundle.h"
#include "platform/core/Settings.h"
#include "tests/support/system/SystemFixture.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

class VelkResourceHandlerTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        assets = home() / "bundle" / "Downloaded Assets";
        fs::create_directories(assets);
        std::ofstream(assets / "a.png") << "png";
        fs::create_directory(assets / "folder.png");
        std::ofstream(home() / "bundle" / "outside.png") << "png";
        // The link sits inside the folder but its target lies outside, so a check of the link's
        // own path alone would accept it.
        fs::create_symlink(home() / "bundle" / "outside.png", assets / "link.png");
        platform::Settings::shared().override(platform::bundleSetting, (home() / "bundle").string());
        VelkResourceHandler::setConfigurationDataURL(
            "http://config.example/Desktop/Scripts/v2/api/?command=getAppData&appid=A");
    }

    // An address that does not parse and an asset that is not found both return nothing, so the
    // parse is checked separately to keep a mistyped test address from passing as a miss.
    static std::optional<platform::Url> assetFor(const char* text) {
        const auto url = platform::Url::fromString(text);
        EXPECT_TRUE(url.has_value()) << text;
        return url ? VelkResourceHandler::bundleAssetURL(*url) : std::nullopt;
    }

    fs::path assets;
};

TEST_F(VelkResourceHandlerTest, AFileOfTheConfigurationHostIsFoundByItsLastComponent) {
    // The directories "images/deep" play no part; only "a.png" is looked for in the folder.
    EXPECT_EQ(assetFor("http://config.example/images/deep/a.png"), platform::Url::fileUrl(assets / "a.png"));
    // The host test is a plain substring test, as the bundle lookup has always made it.
    EXPECT_EQ(assetFor("http://cdn.example/mirror/config.example/a.png"),
              platform::Url::fileUrl(assets / "a.png"));
}

TEST_F(VelkResourceHandlerTest, NothingButARegularFileInsideTheFolderIsAnswered) {
    // Several entries would hit a real file if handled carelessly: "..%2Foutside.png" decodes to a
    // path leading to the file beside the folder, and "a.png%00.txt" decodes to a name that C file
    // functions would cut off at "a.png".
    for (const char* url :
         {"http://other.example/images/a.png",  // another host, same name
          "http://config.example/images/b.png", // no copy
          "http://config.example/", "http://config.example", "http://config.example/images/.",
          "http://config.example/images/..", "http://config.example/images/..%2Foutside.png",
          "http://config.example/images/%2E%2E", "http://config.example/folder.png",
          "http://config.example/link.png", // leads out of the folder
          "http://config.example/a.png%00.txt"}) {
        EXPECT_EQ(assetFor(url), std::nullopt) << url;
    }
}

TEST_F(VelkResourceHandlerTest, AnotherAppsDataURLChangesTheHost) {
    VelkResourceHandler::setConfigurationDataURL("http://second.example/api/?command=getAppData&appid=B");
    EXPECT_EQ(assetFor("http://config.example/a.png"), std::nullopt);
    EXPECT_EQ(assetFor("http://second.example/a.png"), platform::Url::fileUrl(assets / "a.png"));

    // A text without a host does not leave the previous host in force: from here on, the second
    // host no longer matches either.
    VelkResourceHandler::setConfigurationDataURL("not a url");
    EXPECT_EQ(assetFor("http://second.example/a.png"), std::nullopt);
}

TEST_F(VelkResourceHandlerTest, TheDataURLCanBeReadOffTheMainThreadWhileItIsReplaced) {
    const std::string first = "http://first.example/api/?command=c&appid=1";
    // The two addresses differ in length as well as content, so a read that mixes them matches
    // neither.
    const std::string second = "http://second-host.example/api/?command=c&appid=2";
    std::atomic<bool> done = false;
    std::atomic<bool> torn = false;
    std::thread reader([&] {
        while (!done) {
            const std::string seen = VelkResourceHandler::configurationDataURL();
            // The reader may run before the first replacement and still see the address from
            // SetUp, so config.example is accepted as well.
            if (seen != first && seen != second && seen.find("config.example") == std::string::npos) {
                torn = true;
            }
        }
    });
    for (int round = 0; round < 2000; ++round) {
        VelkResourceHandler::setConfigurationDataURL(round % 2 == 0 ? first : second);
    }
    // The flag must be set before the join, since the reader loops until it sees it.
    done = true;
    reader.join();
    EXPECT_FALSE(torn);
}

} // namespace
} // namespace harrowmere
