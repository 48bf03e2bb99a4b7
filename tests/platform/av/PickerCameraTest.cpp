// The image picker's camera source with the camera stand-in installed, as the program has it.
#include "platform/av/PickerCamera.h"

#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureSession.h"
#include "platform/av/CaptureTestPattern.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/controllers/ImagePickerCameraView.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/platform/ui/WindowTest.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::Settings;
using platform::av::CameraServices;
using platform::av::CaptureSession;
using platform::ui::ImagePickerCamera;
using platform::ui::ImagePickerCameraView;
using platform::ui::ImagePickerController;
using platform::ui::ImagePickerSourceType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path kFixtures = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

// What a screen that shows the camera picker hears from it.
class PickerListener final : public platform::ui::ImagePickerControllerDelegate {
public:
    // Keeps the media and closes the picker, which the picker leaves to its delegate. The
    // dismissal is not over at once: tests advance the clock before they expect the presented
    // chain to be empty.
    void didFinishPickingMedia(ImagePickerController& picker,
                               const platform::ui::PickedMedia& media) override {
        picked.push_back(media);
        picker.dismiss(true);
    }
    // Counts the call and then lets the base class do its own handling, so that the picker still
    // goes away as it would for a delegate that does not override this.
    void didCancel(ImagePickerController& picker) override {
        ++cancels;
        ImagePickerControllerDelegate::didCancel(picker);
    }

    std::vector<platform::ui::PickedMedia> picked;
    int cancels = 0;
};

class PickerCameraTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The installed camera belongs to the whole program and not to a picker. Installing a new
        // one for each test undoes a test that removed it.
        ImagePickerCamera::install(std::make_shared<platform::av::PickerCamera>());
        show(screen);
    }

    // Source type and delegate are set before the picker is presented, so its view is made for the
    // camera. It returns without waiting for the camera, which suits tests where no picture ever
    // comes; presentCamera adds the wait.
    std::shared_ptr<ImagePickerController> presentPicker() {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(ImagePickerSourceType::Camera);
        picker->setDelegate(listener);
        screen->present(picker, false);
        return picker;
    }

    // The camera's face, once it is shown and its camera runs.
    std::shared_ptr<ImagePickerCameraView> presentCamera() {
        // The cast gives null if the picker shows something other than the camera's view. The wait
        // below then runs out and null is returned, so callers assert on the result before using
        // it.
        const auto face = std::dynamic_pointer_cast<ImagePickerCameraView>(presentPicker()->view());
        EXPECT_NE(face, nullptr);
        // The user's answer to the permission question comes from another thread.
        EXPECT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return face && face->preview() && face->preview()->contents().has_value(); }, 5));
        return face;
    }

    void tap(const platform::ui::View& button) { platform::ui::TouchInjector(window).tap(button); }

    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<PickerListener> listener = std::make_shared<PickerListener>();
};

TEST_F(PickerCameraTest, TheCameraIsASourceWhenOneIsConnectedAndNotRefused) {
    struct Case {
        const char* devices;
        const char* authorization;
        bool available;
    };
    // An undetermined permission still counts as available, because the user is asked only when
    // the camera is opened. An empty device list or a settled refusal does not.
    for (const Case& c : {Case{"back,front", "not-determined", true}, Case{"front", "authorized", true},
                          Case{"", "authorized", false}, Case{"back", "denied", false},
                          Case{"back,front", "restricted", false}}) {
        SCOPED_TRACE(std::string(c.devices) + " " + c.authorization);
        Settings::shared().override(CameraServices::devicesSetting, c.devices);
        Settings::shared().override(CameraServices::authorizationSetting, c.authorization);
        EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera), c.available);
        // The two queries have to agree: a source that is not available offers no media types.
        EXPECT_EQ(ImagePickerController::availableMediaTypes(ImagePickerSourceType::Camera).empty(),
                  !c.available);
    }
    // The last row leaves "back,front" connected but restricted. With the authorization set back
    // to authorized, the missing camera object is the only reason left for the source to be
    // unavailable.
    ImagePickerCamera::install(nullptr);
    Settings::shared().override(CameraServices::authorizationSetting, "authorized");
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
}

TEST_F(PickerCameraTest, TheShutterHandsOverThePictureThePreviewShowsAndTheCameraStops) {
    struct Case {
        std::string videoFile;
        int width;
        int height;
    };
    // An empty videoFile makes the camera show the test pattern. A height of 0 means that the
    // height is not checked for that row; its width must still be 80.
    for (const Case& c : {Case{"", platform::av::kTestPatternWidth, platform::av::kTestPatternHeight},
                          Case{(kFixtures / "yellowStripeRedThenGreen.mp4").string(), 80, 0}}) {
        SCOPED_TRACE(c.videoFile);
        // The listener serves both rows, and the count of exactly one picture below would fail in
        // the second row if the first picture were still there.
        listener->picked.clear();
        Settings::shared().override(CameraServices::authorizationSetting, "authorized");
        Settings::shared().override(CameraServices::videoFileSetting, c.videoFile);
        const auto face = presentCamera();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->window(), window);
        EXPECT_EQ(screen->view()->window(), nullptr) << "the camera fills the screen";
        clock().advance(0.5);
        // A copy of the image, taken before the shutter is touched, so that it can be compared
        // with the picture after the preview has gone.
        const auto shown = *face->preview()->contents();
        if (c.videoFile.empty()) {
            // Time comes from the test's clock, so the frame is predictable: after half a second
            // the preview shows the pattern as it is at seven frame intervals. A movie file has no
            // such computed picture to compare with.
            EXPECT_EQ(
                shown.premultipliedPixels(),
                platform::av::captureTestPattern(7 * CaptureSession::frameInterval).premultipliedPixels());
        }
        // Held weakly so that the test does not keep the layer alive itself. The view, face, is
        // still held when expiry is checked, so the view must have dropped its preview, not merely
        // been destroyed.
        const std::weak_ptr<platform::ui::Layer> preview = face->preview();

        tap(*face->shutterButton());

        ASSERT_EQ(listener->picked.size(), 1u);
        const auto& picture = listener->picked.front().originalImage;
        EXPECT_EQ(picture.pixelWidth(), c.width);
        if (c.height > 0) {
            EXPECT_EQ(picture.pixelHeight(), c.height);
        }
        EXPECT_EQ(picture.premultipliedPixels(), shown.premultipliedPixels());
        EXPECT_EQ(listener->picked.front().mediaType, platform::ui::imageMediaType);
        // Lets the dismissal finish. The next row presents a new picker on the same screen and
        // needs the chain to be empty.
        clock().advance(1);
        EXPECT_THAT(window->presentedChain(), IsEmpty());
        EXPECT_TRUE(preview.expired()) << "the camera is let go once the picker has gone";
    }
}

TEST_F(PickerCameraTest, CancelHandsOverNothing) {
    const auto face = presentCamera();
    ASSERT_NE(face, nullptr);
    // The test sets no authorization itself, so the camera has to ask, and exactly once, before it
    // shows a picture.
    EXPECT_EQ(CameraServices::shared().accessRequestCount(), 1) << "the user was asked first";
    tap(*face->cancelButton());
    clock().advance(1);
    EXPECT_EQ(listener->cancels, 1);
    EXPECT_THAT(listener->picked, IsEmpty());
    EXPECT_THAT(window->presentedChain(), IsEmpty());
    // While the camera was up the screen's view was out of the window; after the cancel it has to
    // be back in it.
    EXPECT_EQ(screen->view()->window(), window);
}

TEST_F(PickerCameraTest, ACameraWithoutAPictureRefusesTheShutterAndThePickerStays) {
    // The file exists but holds plain text, so the camera gets as far as opening it and fails on
    // the content.
    std::ofstream(home() / "broken.mp4") << "no movie here";
    struct Case {
        const char* videoFile;
        const char* permissionAnswer;
        // What the camera says once it has started, and the shutter's refusal.
        const char* report;
        const char* reason;
    };
    for (const Case& c :
         {Case{"broken.mp4", "allow", "The camera cannot show the movie", "The camera has given no picture."},
          Case{"", "deny", "access was refused", "The camera is not running."}}) {
        SCOPED_TRACE(c.reason);
        // The first row ends with access allowed. Without the reset that answer would stand, and
        // the "deny" of the second row would never be asked for.
        CameraServices::shared().reset();
        // The empty name must stay empty, which selects no movie. Joined to the home folder it
        // would become the path of the folder itself.
        Settings::shared().override(CameraServices::videoFileSetting,
                                    *c.videoFile ? (home() / c.videoFile).string() : "");
        Settings::shared().override(CameraServices::permissionAnswerSetting, c.permissionAnswer);
        // Capturing starts before the picker is presented, so that a report made while the camera
        // starts is not missed.
        platform::ConsoleCapture console;
        // presentCamera cannot be used here, since it waits for a preview picture that never
        // comes. The wait is for the console report, which shows that the camera has finished
        // trying.
        const auto picker = presentPicker();
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return console.contains(c.report); }, 5));

        // A false answer means that the shutter did nothing. The picker must remain the only thing
        // presented, so that the user can still cancel.
        EXPECT_FALSE(picker->answer(ImagePickerCameraView::shutterName));

        EXPECT_TRUE(console.contains(c.reason));
        EXPECT_THAT(listener->picked, IsEmpty());
        EXPECT_THAT(window->presentedChain(), ElementsAre(picker));
        EXPECT_TRUE(picker->answer("Cancel"));
        clock().advance(1);
        EXPECT_THAT(window->presentedChain(), IsEmpty());
    }
}

} // namespace
