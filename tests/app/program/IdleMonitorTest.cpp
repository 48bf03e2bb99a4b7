#include "app/program/IdleMonitor.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/VelkApplication.h"
#include "tests/support/system/SystemFixture.h"

#include <future>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

class IdleMonitorTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        window->makeKeyAndVisible();
        window->setRootViewController(root);
        VelkApplication::shared()->rootNav = root;
        // The layout pass that showing the root posted.
        platform::RunLoop::main().runPending();
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        SystemFixture::TearDown();
    }

    // A picture decoded on the background queue that lands in the window on the main loop, as
    // the image loaders do; the job waits until `decodeMayEnd` is set.
    std::shared_ptr<bool> decodeInBackground(std::shared_future<void> decodeMayEnd) {
        auto landed = std::make_shared<bool>(false);
        platform::BackgroundQueue::global().async([decodeMayEnd, landed] {
            decodeMayEnd.wait();
            platform::RunLoop::main().post([landed] { *landed = true; });
        });
        return landed;
    }

    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
};

TEST_F(IdleMonitorTest, BackgroundWorkAndTheCompletionItPostsKeepTheProgramBusy) {
    const auto gif = platform::readFileContents(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                                "tests/fixtures/graphics/animated-5-frames.gif");
    ASSERT_TRUE(gif);
    const std::vector<std::uint8_t> gifBytes(gif->begin(), gif->end());
    // An endless GIF keeps posting its frames, so delayed dispatches do not count while it plays;
    // background work must count all the same.
    for (const bool endlessGif : {false, true}) {
        SCOPED_TRACE(endlessGif ? "with an endless GIF" : "alone");
        const auto animated = std::make_shared<platform::ui::ImageView>();
        if (endlessGif) {
            ASSERT_TRUE(animated->playGifData(gifBytes, 0));
            root->view()->addSubview(animated);
            platform::RunLoop::main().runPending();
        }
        const IdleMonitor idle(*window);
        ASSERT_TRUE(idle.isIdle());

        std::promise<void> decoded;
        const auto landed = decodeInBackground(decoded.get_future().share());
        EXPECT_FALSE(idle.isIdle()) << "a job queued or running";
        decoded.set_value();
        platform::BackgroundQueue::global().waitUntilIdle();
        EXPECT_FALSE(idle.isIdle()) << "its completion posted, not yet run";
        EXPECT_FALSE(*landed);

        platform::RunLoop::main().runPending();
        EXPECT_TRUE(*landed);
        EXPECT_TRUE(idle.isIdle());
        animated->removeFromSuperview();
    }
}

} // namespace
} // namespace harrowmere::program
