/*
 * Plays small generated animations in an image view and checks frame timing, loop counts, the
 * report at the end and cancellation, then unreadable data and highlighted drawing. Each generated
 * frame has its own strength of red, so reading one pixel of the shown image tells how far
 * playback has come. The fixture counts finish notifications and keeps their last sender, while
 * the tests move the clock forward by hand.
 */
#include "platform/ui/views/ImageView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform::ui {
namespace {

using graphics::AnimatedImage;
using graphics::Image;

// Full opacity keeps the premultiplied red equal to the value passed in, so redOf reads back the
// same number.
Image solid(std::uint8_t red, int width = 2, int height = 2) {
    return *Image::fromPremultipliedPixels(
        width, height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(width * height),
                                   graphics::premultipliedPixel(red, 0, 0, 255)));
}

// Frames that are all red at different strengths, so a test can tell which one is up.
AnimatedImage gif(std::vector<double> delays) {
    AnimatedImage animation;
    for (std::size_t index = 0; index < delays.size(); ++index) {
        // The frames get red 10, 20, 30 and so on, which fits a byte for up to 25 frames.
        animation.frames.push_back({solid(static_cast<std::uint8_t>(10 * (index + 1))), delays[index]});
    }
    return animation;
}

// Reads the first pixel only, which is enough for a solid image. The view must have an image.
int redOf(const ImageView& view) {
    return graphics::straightComponents(view.image()->premultipliedPixels()[0]).red;
}

// Counts the images it is given, as a subclass that reports every write would.
class CountingImageView final : public ImageView {
public:
    // Counts first, then lets the base class store the image, so playback behaves as in a plain
    // view.
    void setImage(std::optional<Image> image) override {
        ++writes;
        ImageView::setImage(std::move(image));
    }
    int writes = 0;
};

class ImageViewTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        token = NotificationCenter::defaultCenter().addObserver(ImageView::gifDidFinishNotification,
                                                                [this](const Notification& notification) {
                                                                    ++notifications;
                                                                    sender = notification.object;
                                                                });
    }
    void TearDown() override {
        // Ends the subscription while the fixture still exists, because the observer captures
        // this.
        token.reset();
        FreshHomeTest::TearDown();
    }

    ObserverSubscription token;
    int notifications = 0;
    // A strong reference: it keeps the last view that reported alive until it is reset.
    std::shared_ptr<Object> sender;
};

TEST_F(ImageViewTest, GifPlaysItsLoopsOnTheClockThenReportsOnceAndKeepsTheLastFrame) {
    auto view = std::make_shared<CountingImageView>();
    int callbacks = 0;
    view->setGifDidFinish([&](ImageView&) {
        ++callbacks;
        EXPECT_EQ(notifications, 1) << "the notification goes first";
    });
    view->playGif(gif({0.1, 0.2}), 2);
    EXPECT_EQ(redOf(*view), 10);
    clock().advance(0.1);
    EXPECT_EQ(redOf(*view), 20);
    clock().advance(0.2);
    EXPECT_EQ(redOf(*view), 10) << "second loop";
    // One loop takes 0.1 + 0.2 = 0.3 seconds, so two end at 0.6. This step stops at 0.59 with the
    // last frame still up, and the next 0.01 finishes playback.
    clock().advance(0.29);
    EXPECT_TRUE(view->isAnimatingGif());
    EXPECT_EQ(notifications, 0);
    clock().advance(0.01);
    EXPECT_FALSE(view->isAnimatingGif());
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(sender, view);
    EXPECT_EQ(redOf(*view), 20);
    // Two frames over two loops make four writes; finishing adds none, as the last frame simply
    // stays.
    EXPECT_EQ(view->writes, 4) << "every frame shown is an image write";

    clock().advance(10);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(view->writes, 4);
}

TEST_F(ImageViewTest, LoopCountOfZeroOrLessPlaysUntilStopped) {
    for (const int loops : {0, -1}) {
        auto view = std::make_shared<ImageView>();
        view->playGif(gif({0.1, 0.1}), loops);
        // Sixty seconds is about 300 loops of 0.2 seconds. Stopping by hand afterwards sends no
        // finish notification.
        clock().advance(60);
        EXPECT_TRUE(view->isAnimatingGif());
        view->stopGif();
        clock().advance(60);
        EXPECT_EQ(notifications, 0);
    }
}

TEST_F(ImageViewTest, FramesWithoutADelayStayUpForTheDefaultTime) {
    auto view = std::make_shared<ImageView>();
    // A delay of zero is replaced by the default, so two such frames end after twice that time.
    view->playGif(gif({0, 0}), 1);
    clock().advance(ImageView::defaultGifFrameDelay);
    EXPECT_EQ(redOf(*view), 20);
    clock().advance(ImageView::defaultGifFrameDelay);
    EXPECT_EQ(notifications, 1);
}

TEST_F(ImageViewTest, ReplacingTheGifOrDroppingTheViewCancelsTheOldLoops) {
    auto view = std::make_shared<ImageView>();
    view->playGif(gif({0.1}), 1);
    view->playGif(gif({0.5}), 1);
    // The replaced animation would have ended at 0.1, so silence at 0.2 shows that its timer is
    // gone. The new one reports at 0.5.
    clock().advance(0.2);
    EXPECT_EQ(notifications, 0);
    clock().advance(0.3);
    EXPECT_EQ(notifications, 1);

    view->playGif(gif({0.1}), 1);
    // The notification left a strong reference to the view here. Without this reset the view would
    // outlive the next line and play to its end.
    sender.reset();
    view.reset();
    clock().advance(1);
    EXPECT_EQ(notifications, 1);
}

TEST_F(ImageViewTest, BytesThatAreNoGifLeaveTheViewAsItWas) {
    auto view = std::make_shared<ImageView>(solid(200));
    // Starts with the GIF signature but stops before a whole header, so checking the first bytes
    // alone would not reject it.
    const std::vector<std::uint8_t> garbage{'G', 'I', 'F', '8', '9', 'a', 0, 1};
    EXPECT_FALSE(view->playGifData(garbage, 1));
    EXPECT_EQ(redOf(*view), 200);
    EXPECT_EQ(view->gifFrameCount(), 0u);
    EXPECT_FALSE(view->isUserInteractionEnabled());
}

TEST_F(ImageViewTest, HighlightedImageShowsWhileHighlightedAndContentModePlacesTheDrawing) {
    auto view = std::make_shared<ImageView>(solid(200, 2, 1), solid(50, 2, 1));
    view->setFrame({0, 0, 4, 4});
    view->setContentMode(ContentMode::scaleAspectFit);
    view->setHighlighted(true);
    auto canvas = graphics::Canvas::create({4, 4});
    view->draw(*canvas);
    const Image drawn = canvas->makeImage();
    EXPECT_EQ(drawn.pixelColor(1, 0).alpha, 0) << "aspect fit leaves bands above and below";
    // The 2 by 1 image is scaled by 2 to 4 by 2 and centred, so it fills rows 1 and 2 and leaves
    // row 0 clear. Red 50 rather than 200 shows that the highlighted image was drawn.
    EXPECT_NEAR(drawn.pixelColor(1, 2).red, 50.0 / 255, 0.01);
}

} // namespace
} // namespace platform::ui
