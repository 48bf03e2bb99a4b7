/*
 * Checks the simulated cameras from the list of devices to the picture in the preview. Settings
 * decide which cameras exist, how a permission question is answered and whether a movie replaces
 * the test pattern. A session takes its input from a camera, produces a picture per frame interval
 * on the fixture's clock, and a preview layer shows the latest one. Settings therefore have to be
 * overridden before the session is built, and the clock advanced before a new picture can be
 * expected.
 */
#include "platform/av/CaptureSession.h"

#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureTestPattern.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "tests/support/FreshHomeTest.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using platform::RunLoop;
using platform::Settings;
using platform::av::CameraServices;
using platform::av::CaptureAuthorizationStatus;
using platform::av::CaptureDevice;
using platform::av::CaptureDeviceInput;
using platform::av::CaptureDevicePosition;
using platform::av::CaptureSession;
using platform::av::CaptureVideoOrientation;
using platform::av::CaptureVideoPreviewLayer;

const std::filesystem::path kFixtures = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

class CaptureSessionTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<CaptureSession> runningSession() {
        auto session = std::make_shared<CaptureSession>();
        // Takes the default camera of the moment, so the devices setting must name at least one
        // when this is called.
        auto input = CaptureDeviceInput::make(*CameraServices::shared().defaultVideoDevice());
        EXPECT_TRUE(input.ok());
        session->addInput(*input);
        session->startRunning();
        return session;
    }
};

TEST_F(CaptureSessionTest, DevicesComeFromTheSettingInItsOrder) {
    struct Case {
        const char* setting;
        std::vector<CaptureDevicePosition> positions;
    };
    // The order of the setting is kept, a word that names no position is skipped without dropping
    // its neighbours, and an empty setting means no cameras.
    for (const Case& c :
         {Case{"back,front", {CaptureDevicePosition::back, CaptureDevicePosition::front}},
          Case{"front", {CaptureDevicePosition::front}},
          Case{"front,sideways,back", {CaptureDevicePosition::front, CaptureDevicePosition::back}},
          Case{"", {}}}) {
        SCOPED_TRACE(c.setting);
        Settings::shared().override(CameraServices::devicesSetting, c.setting);
        std::vector<CaptureDevicePosition> positions;
        for (const CaptureDevice& device : CameraServices::shared().videoDevices()) {
            positions.push_back(device.position);
        }
        EXPECT_EQ(positions, c.positions);
        // There is a default camera exactly when the list has an entry.
        EXPECT_EQ(CameraServices::shared().defaultVideoDevice().has_value(), !c.positions.empty());
    }
}

TEST_F(CaptureSessionTest, AccessIsAnsweredOnAnotherThreadOnceAndThenFromTheStoredChoice) {
    struct Case {
        const char* authorization;
        const char* answer;
        bool granted;
    };
    // The prompt's answer counts only while the status is not determined. With "authorized" and
    // "deny" access is still granted, and with "denied" and "allow" it is still refused.
    for (const Case& c : {Case{"not-determined", "allow", true}, Case{"not-determined", "deny", false},
                          Case{"authorized", "deny", true}, Case{"denied", "allow", false},
                          Case{"restricted", "allow", false}}) {
        SCOPED_TRACE(std::string(c.authorization) + " " + c.answer);
        // Each case must start without the answer stored by the one before.
        CameraServices::shared().reset();
        Settings::shared().override(CameraServices::authorizationSetting, c.authorization);
        Settings::shared().override(CameraServices::permissionAnswerSetting, c.answer);
        // The first question may prompt; the second must repeat its result. For "not-determined"
        // with "allow", the prompt answer has been changed to "deny" by then, so a second grant
        // can only come from the stored choice.
        for (int question = 0; question < 2; ++question) {
            std::atomic<int> answers = 0;
            std::atomic<bool> granted = false;
            // Starts as true so that the later check passes only if the callback has really run on
            // another thread.
            std::atomic<bool> onMain = true;
            CameraServices::shared().requestAccess([&](bool answer) {
                granted = answer;
                onMain = RunLoop::main().isMainThread();
                // Counted last on purpose: the main thread goes on as soon as it sees 1, and by
                // then the other two values must be written.
                ++answers;
            });
            ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers == 1; }, 5));
            EXPECT_EQ(granted, c.granted);
            EXPECT_FALSE(onMain);
            // The user's answer is kept: a later question gets the same answer without a prompt.
            Settings::shared().override(CameraServices::permissionAnswerSetting, "deny");
        }
    }
}

TEST_F(CaptureSessionTest, ARunningSessionShowsAMovingPatternUntilItStops) {
    auto session = runningSession();
    const auto layer = CaptureVideoPreviewLayer::make(session);
    ASSERT_TRUE(layer->contents().has_value());
    // A copy, so it still holds the first picture after the layer has moved on.
    const auto first = *layer->contents();
    clock().advance(0.5);
    const auto later = *layer->contents();
    EXPECT_NE(first.premultipliedPixels(), later.premultipliedPixels());
    // The last picture before half a second is the one of the seventh frame interval.
    EXPECT_EQ(later.premultipliedPixels(),
              platform::av::captureTestPattern(7 * CaptureSession::frameInterval).premultipliedPixels());

    session->stopRunning();
    // Stopping freezes the preview on its last picture; it is not cleared.
    clock().advance(1);
    EXPECT_EQ(layer->contents()->premultipliedPixels(), later.premultipliedPixels());
    EXPECT_FALSE(session->isRunning());
}

TEST_F(CaptureSessionTest, ALandscapePreviewTurnsThePictureAQuarterTurn) {
    auto session = runningSession();
    const auto layer = CaptureVideoPreviewLayer::make(session);
    layer->setOrientation(CaptureVideoOrientation::landscapeRight);
    clock().advance(CaptureSession::frameInterval);
    const auto& picture = *layer->contents();
    // A quarter turn swaps the sides. Both sizes are asserted because the pixel positions below
    // depend on them.
    ASSERT_EQ(picture.pixelWidth(), platform::av::kTestPatternHeight);
    ASSERT_EQ(picture.pixelHeight(), platform::av::kTestPatternWidth);
    const auto upright = *session->latestPicture();
    // The upright picture's top-left pixel is the turned one's top-right.
    EXPECT_EQ(picture.pixelColor(picture.pixelWidth() - 1, 0), upright.pixelColor(0, 0));
    // The turn is clockwise: an upright pixel at (x, y) lands at (height - 1 - y, x). The upright
    // bottom-right corner (width - 1, height - 1) therefore lands at (0, width - 1), the
    // bottom-left of the turned picture. Turning the other way would put it at the top right.
    EXPECT_EQ(picture.pixelColor(0, picture.pixelHeight() - 1),
              upright.pixelColor(upright.pixelWidth() - 1, upright.pixelHeight() - 1));
}

TEST_F(CaptureSessionTest, TheCamerasCanSeeTheMovieOfTheSettingOverAndOver) {
    Settings::shared().override(CameraServices::videoFileSetting,
                                (kFixtures / "yellowStripeRedThenGreen.mp4").string());
    auto session = runningSession();
    const auto layer = CaptureVideoPreviewLayer::make(session);
    // A threshold instead of an exact colour, since compressed video seldom gives back the precise
    // value. Column 60 lies inside the 80-pixel picture.
    const auto isRedAt = [&](int x) { return layer->contents()->pixelColor(x, 20).red > 0.7; };
    ASSERT_TRUE(layer->contents().has_value());
    EXPECT_EQ(layer->contents()->pixelWidth(), 80);
    EXPECT_TRUE(isRedAt(60));
    // Twenty pictures in the movie; the 21st is its first again.
    clock().advance(19 * CaptureSession::frameInterval + 1e-6);
    // Nineteen intervals after the first picture the twentieth and last is showing. The extra 1e-6
    // keeps rounding in the multiplication from leaving the clock just short of that frame.
    EXPECT_FALSE(isRedAt(60));
    clock().advance(CaptureSession::frameInterval);
    EXPECT_TRUE(isRedAt(60));
}

TEST_F(CaptureSessionTest, AMovieThatCannotBeReadLeavesThePreviewEmptyAfterOneConsoleLine) {
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(home() / "broken.mp4") << "no movie here";
    for (const auto& file : {home() / "broken.mp4", home() / "missing.mp4"}) {
        SCOPED_TRACE(file.string());
        // A new capture for each file, so the line count below belongs to that file alone.
        platform::ConsoleCapture console;
        Settings::shared().override(CameraServices::videoFileSetting, file.string());
        auto session = runningSession();
        const auto layer = CaptureVideoPreviewLayer::make(session);
        // Many frame intervals pass in this second, yet the failure may be written only once.
        clock().advance(1);
        EXPECT_FALSE(layer->contents().has_value());
        EXPECT_EQ(console.lines().size(), 1u);
        EXPECT_TRUE(console.contains("The camera cannot show the movie " + file.string()));
    }
}

TEST_F(CaptureSessionTest, ACameraThatIsGoneGivesNoInputAndASessionWithoutInputNeverRuns) {
    // Copied out of the list while the camera is still connected. The override that follows leaves
    // only the back camera, so this one describes a device that is gone.
    const CaptureDevice front = *CameraServices::shared().videoDevices().rbegin();
    Settings::shared().override(CameraServices::devicesSetting, "back");
    const auto input = CaptureDeviceInput::make(front);
    ASSERT_FALSE(input.ok());
    EXPECT_EQ(input.error().message(), "The camera is not connected.");

    auto session = std::make_shared<CaptureSession>();
    // Starting without an input is allowed but has no effect, so callers learn the outcome from
    // isRunning().
    session->startRunning();
    EXPECT_FALSE(session->isRunning());
}

} // namespace
