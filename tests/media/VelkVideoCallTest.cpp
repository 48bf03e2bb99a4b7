/*
 * Opens the video call screen from small JSON settings and checks what it does with its movie, the
 * front camera and the screen recorder. The camera and the recorder are process-wide objects, so a
 * test sets the camera's authorization before it opens the call, and the teardown resets both.
 * Results arrive asynchronously, so the tests poll with waitFor before they look at the player,
 * the views or an alert.
 */
#include "media/VelkVideoCall.h"

#include "platform/av/ScreenRecorder.h"
#include "platform/core/ConsoleLog.h"
#include "tests/media/MediaFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace av = platform::av;

class VideoCallTest : public MediaFixture {
protected:
    void TearDown() override {
        // Both objects outlive the test, so an authorization or a running recording left here
        // would reach the next one.
        av::ScreenRecorder::shared().reset();
        av::CameraServices::shared().reset();
        MediaFixture::TearDown();
    }

    std::shared_ptr<VelkVideoCall> openCall(const std::string& settings) {
        // The prefix ends in a comma, so settings must hold at least one JSON member and no
        // trailing comma.
        return open<VelkVideoCall>(R"({"itemId":"call","itemType":"VelkVideoCall",)" + settings + "}");
    }

    static bool showsPicture(const std::shared_ptr<platform::ui::View>& view) {
        // The order matters: an expired view arrives as null, and front() needs a non-empty list.
        return view && !view->layer().sublayers().empty() &&
               view->layer().sublayers().front()->contents().has_value();
    }
};

TEST_F(VideoCallTest, TheBundleMoviePlaysBesideTheFrontCamerasPicture) {
    av::CameraServices::shared().setAuthorizationStatus(av::CaptureAuthorizationStatus::authorized);
    const auto call = openCall(R"("videoName":"harbourCall","videoScale":"aspectFill")");
    ASSERT_TRUE(waitFor([&] {
        return call->player && call->player->currentPicture() &&
               showsPicture(call->videoView->cameraView.lock());
    }));
    EXPECT_TRUE(call->session->isRunning());
    EXPECT_EQ(call->session->input()->device.position, av::CaptureDevicePosition::front);
    EXPECT_EQ(call->videoView->activityIndicator.lock(), nullptr);
    settle(0.5);
    const auto picture = render("video-call.png");
    // The caller's teal wall fills the screen; the camera's test pattern is in the box at the top right.
    const auto wall = picture.pixelColor(20, picture.pixelHeight() / 3);
    EXPECT_GT(wall.green, 0.3);
    EXPECT_LT(wall.red, 0.3);
    const auto box = call->videoView->cameraView.lock()->frame();
    // Maps the box's middle to a pixel, 64 further down and doubled: a midY of 100 reads row (100
    // + 64) * 2 = 328.
    const auto inBox =
        picture.pixelColor(static_cast<int>((box.midX()) * 2), static_cast<int>((box.midY() + 64) * 2));
    EXPECT_NE(inBox, wall);

    // Leaving the call stops the camera.
    navigation->pushViewController(std::make_shared<VelkViewController>(), false);
    settle();
    EXPECT_FALSE(call->session->isRunning());
    EXPECT_EQ(call->player, nullptr);
}

TEST_F(VideoCallTest, WithoutTheCameraOrTheMovieTheCallGoesOnAsFarAsItCan) {
    av::CameraServices::shared().setAuthorizationStatus(av::CaptureAuthorizationStatus::denied);
    auto call = openCall(R"("videoName":"harbourCall")");
    ASSERT_TRUE(waitFor([&] { return call->player && call->player->currentPicture(); }));
    EXPECT_EQ(call->previewLayer, nullptr);

    // From here on the camera is allowed, so what the cases below report comes from the movie
    // setting alone.
    av::CameraServices::shared().setAuthorizationStatus(av::CaptureAuthorizationStatus::authorized);
    const struct {
        const char* settings;
        const char* line;
    } cases[] = {
        {R"("videoName":"missingCall")", "missingCall does not exist in the project"},
        // A configured name resolves only inside the bundle.
        {R"("videoName":"../demo/videos/harbour-panorama")",
         "../demo/videos/harbour-panorama does not exist in the project"},
        {R"("videoURL":"file:///etc/hostname")",
         "file:///etc/hostname is no web address and no file of the application"},
    };
    for (const auto& c : cases) {
        // Made before the call opens, so that the line is caught, and anew for each case.
        const platform::ConsoleCapture console;
        call = openCall(c.settings);
        // The camera's answer comes from another thread before the call looks for its movie.
        EXPECT_TRUE(waitFor([&] { return console.contains(c.line); })) << c.settings;
        EXPECT_EQ(call->player, nullptr) << c.settings;
        EXPECT_NE(call->videoView->activityIndicator.lock(), nullptr) << c.settings;
    }
}

TEST_F(VideoCallTest, TheStopButtonPausesAndOffersTheRecordingAndResumingRecordsAgain) {
    av::CameraServices::shared().setAuthorizationStatus(av::CaptureAuthorizationStatus::authorized);
    // The text "false" does not keep the recorder from starting, as the next wait shows.
    const auto call = openCall(R"("videoName":"harbourCall","allowRecording":"false")");
    ASSERT_TRUE(waitFor([&] { return av::ScreenRecorder::shared().isRecording(); }));
    settle(0.5);
    touches().tap(*call->videoView->stopButton.lock());
    EXPECT_TRUE(call->paused);
    // The alert comes some time after the tap; it has to be answered before the button is tapped
    // again.
    ASSERT_TRUE(waitFor([&] { return alertTitle() == "Recording"; }));
    EXPECT_EQ(alertMessage(), "Do you wish to discard or view your recording?");
    answerAlert("Discard");
    // The same button resumes: paused goes back to false, and a new recording starts after the
    // discarded one.
    touches().tap(*call->videoView->stopButton.lock());
    EXPECT_FALSE(call->paused);
    ASSERT_TRUE(waitFor([&] { return av::ScreenRecorder::shared().isRecording(); }));
}

} // namespace
} // namespace harrowmere::fixtures
