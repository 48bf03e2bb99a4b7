/*
 * Checks how a YouTube address becomes a direct link, a video id or a thumbnail address. A watch
 * address costs one request to the link script, here answered by a loopback server, and its
 * callback runs later on the main run loop; a file address is answered at once without a request.
 * Failures reach the caller as one empty answer together with a console line. The service
 * addresses come from shared settings, which each test overrides before it calls the helper.
 */
#include "media/links/YouTubeDownloader.h"

#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

constexpr double networkTimeout = 10;
constexpr const char* scriptPath = "/Development/Scripts/YouTubeDL/getvideo.php";

platform::Url url(const std::string& text) {
    // Text that does not parse records a failure and yields the root file address, so the test
    // goes on without reading an empty optional.
    auto parsed = platform::Url::fromString(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(platform::Url::fileUrl("/"));
}

class YouTubeDownloaderTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        platform::Settings::shared().override(videoLinkServiceSetting, server.baseUrl());
    }

    // Replaces any earlier answer of the script, which lets a test change body and status from
    // case to case.
    void answerScript(std::string body, int status = 200) {
        testsupport::ScriptedAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        server.answer(scriptPath, std::move(answer));
    }

    // Every answer the helper gives for the address, waiting for the first one; a second one
    // would be posted by the time the pending work has run.
    std::vector<std::optional<platform::Url>> resolve(const std::string& address) {
        // The callback writes into this local by reference. If no answer comes within the timeout,
        // a failure is recorded and the list returned is empty.
        std::vector<std::optional<platform::Url>> answers;
        YouTubeDownloader::getDirectLink(url(address),
                                         [&](std::optional<platform::Url> link) { answers.push_back(link); });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !answers.empty(); }, networkTimeout));
        platform::RunLoop::main().runPending();
        return answers;
    }

    testsupport::LoopbackServer server;
};

// Nothing after the marker is cut off: "&t=42" stays part of the id, and a second "/watch?v=" is
// plain text within it.
TEST_F(YouTubeDownloaderTest, TheIdIsEverythingAfterTheFirstMarker) {
    const struct {
        const char* address;
        const char* id;
    } cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42", "dQw4w9WgXcQ&t=42"},
        {"https://www.youtube.com/watch?v=a/watch?v=b", "a/watch?v=b"},
        {"https://www.youtube.com/watch?v=", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YouTubeDownloader::getId(c.address), c.id) << c.address;
    }
}

TEST_F(YouTubeDownloaderTest, AnAddressWithoutTheMarkerGivesTheEmptyIdAndAConsoleLine) {
    const platform::ConsoleCapture console;
    // The first address has no marker, and the second has it in capitals, which does not count
    // because the search minds the case.
    for (const char* address : {"https://youtu.be/dQw4w9WgXcQ", "https://www.youtube.com/WATCH?V=x"}) {
        EXPECT_EQ(YouTubeDownloader::getId(address), "") << address;
    }
    EXPECT_TRUE(
        console.contains("YouTubeDownloader Error Function 'getId' Line: 54 Not a Valid YouTube URL"));
}

TEST_F(YouTubeDownloaderTest, AWatchAddressIsResolvedByOneGetOfTheScriptWithTheWholeIdEncoded) {
    const auto media = server.url("/media/clip.mp4");
    answerScript(media);
    const auto answers = resolve("https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42");
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers.front(), url(media));
    ASSERT_EQ(server.requestCount(), 1U);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, scriptPath);
    // The & and = of the id become %26 and %3D. Unencoded, "t=42" would reach the script as a
    // parameter of its own.
    EXPECT_EQ(request.query, "videoid=dQw4w9WgXcQ%26t%3D42");
}

TEST_F(YouTubeDownloaderTest, AnAnswerThatIsNoWholeWebAddressCallsBackOnceWithNothing) {
    // The answer has to be a web address from its first to its last character: one trailing line
    // break is enough to refuse a good link. The 404 case fails because of its body, as the next
    // test shows that the status plays no part.
    const struct {
        std::string body;
        int status;
    } cases[] = {
        {server.url("/media/clip.mp4") + "\n", 200}, // not trimmed
        {"Video unavailable", 200},
        {"", 200},
        {"file:///etc/passwd", 200}, // a local file is no direct link
        {"javascript:alert(1)", 200},
        {"<html>Not Found</html>", 404},
    };
    for (const auto& c : cases) {
        answerScript(c.body, c.status);
        const platform::ConsoleCapture console;
        // A list holding a single nullopt means that the callback ran exactly once, and without a
        // link.
        EXPECT_EQ(resolve("https://www.youtube.com/watch?v=x"),
                  (std::vector<std::optional<platform::Url>>{std::nullopt}))
            << c.body;
        EXPECT_TRUE(console.contains("YouTubeDownloader Error Function "
                                     "'getDirectLink(fromYoutubeUrl:completionHandler:)' Line: 34 "
                                     "Couldn't find the link :("))
            << c.body;
    }
}

TEST_F(YouTubeDownloaderTest, TheStatusOfTheAnswerIsNotLookedAt) {
    const auto media = server.url("/media/clip.mp4");
    // The same kind of body as in a good answer, sent with status 500, is still taken as the link.
    answerScript(media, 500);
    EXPECT_EQ(resolve("https://www.youtube.com/watch?v=x"),
              (std::vector<std::optional<platform::Url>>{url(media)}));
}

TEST_F(YouTubeDownloaderTest, AFailedRequestCallsBackOnceWithNothing) {
    testsupport::ScriptedAnswer cut;
    cut.body = std::string(1000, 'x');
    // The connection breaks after 10 bytes of a body of 1000, so the request itself fails. That
    // gives a different console line from an answer that arrives whole but holds no link.
    cut.dropConnectionAfterBytes = 10;
    server.answer(scriptPath, cut);
    const platform::ConsoleCapture console;
    EXPECT_EQ(resolve("https://youtu.be/x"), (std::vector<std::optional<platform::Url>>{std::nullopt}));
    EXPECT_TRUE(console.contains("YouTubeDownloader Error Function 'getPageSource(url:completion:)' Line: 46 "
                                 "Didn't get a result from the download URL."));
    // The short address still asked, with an empty id.
    ASSERT_EQ(server.requestCount(), 1U);
    EXPECT_EQ(server.requests().front().query, "videoid=");
}

TEST_F(YouTubeDownloaderTest, AFileAddressIsAnsweredAtOnceWithTheBundleCopyWhenThereIsOne) {
    // The copy is found by its file name in this directory of the bundle, so the bundle setting
    // has to point at its parent.
    const auto assets = home() / "bundle" / "Downloaded Assets";
    fs::create_directories(assets);
    std::ofstream(assets / "clip.mp4") << "mp4";
    platform::Settings::shared().override(platform::bundleSetting, (home() / "bundle").string());
    VelkResourceHandler::setConfigurationDataURL(
        "http://config.example/Desktop/Scripts/v2/api/?command=getAppData&appid=A");

    // A copy is used when the path contains the configuration host and the bundle has the file.
    // The second case lacks the file and the third lacks the host, although clip.mp4 does exist,
    // so both addresses come back unchanged.
    const struct {
        std::string address;
        platform::Url answer;
    } cases[] = {
        {"file:///srv/config.example/videos/clip.mp4", platform::Url::fileUrl(assets / "clip.mp4")},
        {"file:///srv/config.example/videos/other.mp4", url("file:///srv/config.example/videos/other.mp4")},
        {"file:///srv/videos/clip.mp4", url("file:///srv/videos/clip.mp4")},
    };
    for (const auto& c : cases) {
        std::vector<std::optional<platform::Url>> answers;
        YouTubeDownloader::getDirectLink(url(c.address),
                                         [&](std::optional<platform::Url> link) { answers.push_back(link); });
        // The run loop has not been run since the call, so the answer must have been given before
        // getDirectLink returned.
        EXPECT_EQ(answers, (std::vector<std::optional<platform::Url>>{c.answer})) << c.address;
    }
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(YouTubeDownloaderTest, TheThumbnailIsOnTheThumbnailHostOrThePlaceholder) {
    platform::Settings::shared().override(videoThumbnailServiceSetting, "https://thumbs.example");
    platform::Settings::shared().override(videoThumbnailPlaceholderSetting,
                                          "https://thumbs.example/none.png");
    EXPECT_EQ(YouTubeDownloader::thumbnailURL("dQw4w9WgXcQ"),
              url("https://thumbs.example/vi/dQw4w9WgXcQ/0.jpg"));
    // The space keeps the id from forming a valid address, and the placeholder takes its place.
    EXPECT_EQ(YouTubeDownloader::thumbnailURL("a b"), url("https://thumbs.example/none.png"));
}

TEST_F(YouTubeDownloaderTest, UnsetServicesAreOnTheConfigurationHost) {
    // SetUp pointed this service at the loopback server, which would otherwise hide the
    // configuration host.
    platform::Settings::shared().override(videoLinkServiceSetting, "");
    platform::Settings::shared().override(configurationHostSetting, "maker.example");
    EXPECT_EQ(YouTubeDownloader::directLinkScriptURL(),
              "http://maker.example/Development/Scripts/YouTubeDL/getvideo.php");
    EXPECT_EQ(YouTubeDownloader::placeholderImageURL(),
              url("https://maker.example/Development/Images/videoPlaceholder.png"));
    // A host with a space forms no valid address, so the placeholder itself falls back to
    // about:blank and the caller still gets a URL.
    platform::Settings::shared().override(configurationHostSetting, "no host");
    EXPECT_EQ(YouTubeDownloader::placeholderImageURL(), url("about:blank"));
}

} // namespace
} // namespace harrowmere
