#include "foundation/ImageViewLoading.h"

#include "foundation/GIFAnimatable.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using platform::RunLoop;
using platform::Url;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::ui::ImageView;
using platform::ui::ViewTransition;
using platform::ui::ViewTransitionKind;

const fs::path kGif = fs::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/graphics/animated-5-frames.gif";

class GifImageView : public ImageView, public GIFAnimatable {};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string pngOfColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const auto image = Image::fromPremultipliedPixels(
        4, 4, std::vector(16, platform::graphics::premultipliedPixel(red, green, blue, 255)));
    const auto bytes = platform::graphics::encodePng(*image);
    return {bytes->begin(), bytes->end()};
}

Url url(const std::string& text) {
    return Url::fromString(text).value();
}

class ImageViewLoadingTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        const fs::path assets = home() / "bundle" / "Downloaded Assets";
        fs::create_directories(assets);
        std::ofstream(assets / "logo.png", std::ios::binary) << pngOfColour(255, 0, 0);
        fs::copy_file(kGif, assets / "spinner.gif");
        platform::Settings::shared().override(platform::bundleSetting, (home() / "bundle").string());
        VelkResourceHandler::setConfigurationDataURL("http://config.example/api/?command=getAppData");
        server.answer("/red.png", {.body = pngOfColour(255, 0, 0), .contentType = "image/png"});
        server.answer("/blue.png", {.body = pngOfColour(0, 0, 255), .contentType = "image/png"});
        server.answer("/anim.gif", {.body = readFile(kGif), .contentType = "image/gif"});
    }
    void TearDown() override {
        platform::BackgroundQueue::global().waitUntilIdle();
        SystemFixture::TearDown();
    }

    static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 5); }

    static Color pixel(const ImageView& view) { return view.image()->pixelColor(0, 0); }

    testsupport::LoopbackServer server;
    std::shared_ptr<ImageView> view = std::make_shared<ImageView>();
    std::shared_ptr<GifImageView> gifView = std::make_shared<GifImageView>();
};

TEST_F(ImageViewLoadingTest, AConfigurationHostPictureComesFromTheBundleWithTheCompletionFirst) {
    // The host test is a plain substring test: another host that names it anywhere counts.
    for (const char* text :
         {"http://config.example/images/logo.png", "http://cdn.example/mirror/config.example/logo.png"}) {
        SCOPED_TRACE(text);
        auto target = std::make_shared<ImageView>();
        const ViewTransition flip{ViewTransitionKind::FlipFromLeft, 0.5};
        std::optional<RemoteImageResponse> response;
        bool viewHadImageAtCompletion = true;
        velk_setImageAsync(target, url(text), std::nullopt, std::nullopt, flip,
                           [&](const RemoteImageResponse& answer) {
                               response = answer;
                               viewHadImageAtCompletion = target->image().has_value();
                           });
        ASSERT_TRUE(waitFor([&] { return target->image().has_value(); }));

        ASSERT_TRUE(response.has_value());
        EXPECT_FALSE(viewHadImageAtCompletion);
        EXPECT_FALSE(response->request || response->response || response->data);
        ASSERT_TRUE(response->result);
        EXPECT_EQ(pixel(*target), platform::graphics::colors::red);
        EXPECT_TRUE(target->transitions().empty());
    }
}

TEST_F(ImageViewLoadingTest, WithoutAConfigurationHostEveryPictureIsDownloaded) {
    for (const char* dataURL : {"", "relative/api"}) {
        SCOPED_TRACE(dataURL);
        VelkResourceHandler::setConfigurationDataURL(dataURL);
        RemoteImageLoader::shared().removeAllCachedImages();
        auto target = std::make_shared<ImageView>();
        bool completed = false;
        velk_setImageAsync(target, url(server.url("/blue.png")), std::nullopt, std::nullopt, std::nullopt,
                           [&](const RemoteImageResponse&) { completed = true; });
        ASSERT_TRUE(waitFor([&] { return completed; }));
        EXPECT_EQ(pixel(*target), platform::graphics::colors::blue);
    }
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ImageViewLoadingTest, AGifPlaysWithItsLoopCountAndIsReadOncePerURL) {
    const struct {
        std::string url;
        std::optional<int> loops;
        int expectedLoops;
    } cases[] = {
        {"http://config.example/gifs/spinner.gif", 2, 2},
        {server.url("/anim.gif"), std::nullopt, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.url);
        for (int time = 0; time < 2; ++time) {
            auto target = std::make_shared<GifImageView>();
            bool completed = false;
            velk_setImageAsync(target, url(item.url), std::nullopt, item.loops, std::nullopt,
                               [&](const RemoteImageResponse&) { completed = true; });
            ASSERT_TRUE(waitFor([&] { return target->isAnimatingGif(); }));
            EXPECT_EQ(target->gifFrameCount(), 5u);
            EXPECT_EQ(target->gifLoopCount(), item.expectedLoops);
            EXPECT_FALSE(completed);
        }
    }
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ImageViewLoadingTest, AGifStopsOnTheRunLoopClockWhenItsLoopsHaveAllPlayed) {
    velk_setImageAsync(gifView, url("http://config.example/gifs/spinner.gif"), std::nullopt, 1);
    ASSERT_TRUE(waitFor([&] { return gifView->isAnimatingGif(); }));
    bool finished = false;
    gifView->setGifDidFinish([&](ImageView&) { finished = true; });
    clock().advance(60);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(gifView->isAnimatingGif());
}

TEST_F(ImageViewLoadingTest, AGifURLOnAViewThatCannotAnimateOnlyPrintsTheConsoleLine) {
    platform::ConsoleCapture console;
    const std::string text = server.url("/anim.gif");
    velk_setImage(view, url(text));
    RunLoop::main().runPending();
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0], view->description() +
                                      " Error Function: 'velk_setImage(withURL:placeholderImage:gifLoopCount:"
                                      "imageTransition:completion:)' Line 24.  Tried to animate '" +
                                      text + "' but the current imageview does not conform to GIFAnimatable");
    EXPECT_FALSE(view->image());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ImageViewLoadingTest, AnUpperCaseGifExtensionIsLoadedAsAStillPicture) {
    server.answer("/STILL.GIF", {.body = readFile(kGif), .contentType = "image/gif"});
    velk_setImageAsync(gifView, url(server.url("/STILL.GIF")));
    ASSERT_TRUE(waitFor([&] { return gifView->image().has_value(); }));
    EXPECT_FALSE(gifView->isAnimatingGif());
}

TEST_F(ImageViewLoadingTest, ARemotePictureShowsThePlaceholderThenArrivesWithItsTransition) {
    const Image placeholder = Image::fromPremultipliedPixels(1, 1, {0xff00ff00}).value();
    const ViewTransition dissolve{ViewTransitionKind::CrossDissolve, 0.3};
    server.answer("/late.png",
                  {.body = pngOfColour(255, 0, 0), .contentType = "image/png", .delaySeconds = 0.2});
    std::optional<RemoteImageResponse> response;
    velk_setImageAsync(view, url(server.url("/late.png")), placeholder, std::nullopt, dissolve,
                       [&](const RemoteImageResponse& answer) { response = answer; });
    ASSERT_TRUE(waitFor([&] { return view->image().has_value(); }));
    EXPECT_EQ(pixel(*view), platform::graphics::colors::green);

    ASSERT_TRUE(waitFor([&] { return response.has_value(); }));
    EXPECT_EQ(pixel(*view), platform::graphics::colors::red);
    EXPECT_EQ(view->transitions(), std::vector{dissolve});
    EXPECT_EQ(response->request->url, url(server.url("/late.png")));
    EXPECT_EQ(response->response->statusCode, 200);
    EXPECT_EQ(response->data, pngOfColour(255, 0, 0));
}

TEST_F(ImageViewLoadingTest, ACachedPictureIsSetWithoutARequestOrTransitionUntilTheCacheIsEmptied) {
    const ViewTransition flip{ViewTransitionKind::FlipFromLeft, 0.5};
    int completions = 0;
    const auto load = [&](const std::shared_ptr<ImageView>& target) {
        velk_setImageAsync(target, url(server.url("/red.png")), std::nullopt, std::nullopt, flip,
                           [&](const RemoteImageResponse& answer) {
                               EXPECT_TRUE(answer.result);
                               ++completions;
                           });
    };
    load(view);
    ASSERT_TRUE(waitFor([&] { return completions == 1; }));

    const auto second = std::make_shared<ImageView>();
    load(second);
    ASSERT_TRUE(waitFor([&] { return completions == 2; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(second->transitions().empty());
    EXPECT_EQ(pixel(*second), platform::graphics::colors::red);

    RemoteImageLoader::shared().removeAllCachedImages();
    load(std::make_shared<ImageView>());
    ASSERT_TRUE(waitFor([&] { return completions == 3; }));
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ImageViewLoadingTest, AFailedDownloadLeavesTheViewEmptyAndReportsTheError) {
    server.answer("/garbage.png", {.body = "not a picture"});
    for (const char* path : {"/missing.png", "/garbage.png"}) {
        SCOPED_TRACE(path);
        auto target = std::make_shared<ImageView>();
        std::optional<RemoteImageResponse> response;
        velk_setImageAsync(target, url(server.url(path)), std::nullopt, std::nullopt, std::nullopt,
                           [&](const RemoteImageResponse& answer) { response = answer; });
        ASSERT_TRUE(waitFor([&] { return response.has_value(); }));
        EXPECT_FALSE(target->image());
        EXPECT_FALSE(response->result);
        EXPECT_EQ(response->response->statusCode, path == std::string("/missing.png") ? 404 : 200);
    }
}

TEST_F(ImageViewLoadingTest, AConfigurationHostPictureMissingFromTheBundleIsDownloaded) {
    VelkResourceHandler::setConfigurationDataURL(server.url("/api/"));
    velk_setImageAsync(view, url(server.url("/blue.png")));
    ASSERT_TRUE(waitFor([&] { return view->image().has_value(); }));
    EXPECT_EQ(pixel(*view), platform::graphics::colors::blue);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ImageViewLoadingTest, TheLatestLoadOfAViewWins) {
    server.answer("/slow.png",
                  {.body = pngOfColour(0, 0, 255), .contentType = "image/png", .delaySeconds = 0.3});
    int completions = 0;
    const auto count = [&](const RemoteImageResponse&) { ++completions; };
    velk_setImageAsync(view, url(server.url("/slow.png")), std::nullopt, std::nullopt, std::nullopt, count);
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    velk_setImageAsync(view, url(server.url("/red.png")), std::nullopt, std::nullopt, std::nullopt, count);
    ASSERT_TRUE(waitFor([&] { return completions == 2; }));
    EXPECT_EQ(pixel(*view), platform::graphics::colors::red);
}

} // namespace
} // namespace harrowmere
