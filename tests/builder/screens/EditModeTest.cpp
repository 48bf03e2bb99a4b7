/*
 * Drives edit mode as a user would: sheets are answered by button title, and touches go through an
 * injector. The tests add text boxes, photos and drawings to one canvas screen, then leave it by
 * pushing another screen, by sending the application to the background or by building everything
 * anew, and check that the decorations return. Animations and decoding run on their own time, so a
 * settle call has to follow an action before its result is read. Sharing and screen recording from
 * the same screen are covered last.
 */
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/UltimateHomeScreenDrawingViewController.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/av/ScreenRecorder.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Answerable.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "tests/builder/support/BuilderFixture.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using platform::graphics::Image;
using platform::graphics::Point;

// The tests expect edit mode although editScreen holds "false". The second screen is there to be
// pushed over the canvas.
constexpr const char* editableScreen =
    R"([{"itemId":"canvas","itemType":"Velk_ultimatScreenCreator","editScreen":"false","removeLoadingIndicator":"1","backgroundColor":"#FFFFFF",
         "elements":[{"itemType":"label","text":"Canvas","left":"100","top":"400","width":"120","height":"30"}]},
        {"itemId":"opened","itemType":"OpenedScreen"}])";

class EditMode : public BuilderFixture {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        setScreens(editableScreen);
        addPhoto("photo.png", 60, 40);
    }

    // A red photo of that size in the picker's folder.
    static void addPhoto(const std::string& name, int width, int height) {
        // The image needs exactly one packed pixel for each position, here width times height of
        // them.
        std::vector<std::uint32_t> pixels(std::size_t(width * height),
                                          platform::graphics::premultipliedPixel(200, 30, 30, 255));
        const auto photo = *Image::fromPremultipliedPixels(width, height, std::move(pixels));
        const auto folder = platform::ui::ImagePickerController::pictureFolder();
        std::filesystem::create_directories(folder);
        const auto png = *platform::graphics::encodePng(photo);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // Answers what is presented in front by a button's title.
    void answer(std::string_view title) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // after "nothing to answer with".
        const auto presented = platform::ui::topmostAnswerable(*window);
        ASSERT_NE(presented, nullptr) << "nothing to answer with " << title;
        EXPECT_TRUE(presented->answer(title)) << title;
        settle(0.5);
    }
    // Gives an empty list when nothing is presented, which lets a waiting loop ask again until a
    // sheet appears.
    std::vector<std::string> offered() {
        const auto presented = platform::ui::topmostAnswerable(*window);
        return presented ? presented->answerTitles() : std::vector<std::string>{};
    }
    // Opens the edit sheet directly and not through the bar button, so it works whatever the share
    // and favourite switches say.
    void edit(std::string_view entry, VelkUltimateScreenCreator& screen) {
        screen.showEditMenu();
        settle(0.5);
        answer(entry);
    }
    // Returns the first decoration of that type in the screen's order, or null.
    template <class T> std::shared_ptr<T> editing(const VelkUltimateScreenCreator& screen) {
        for (const auto& view : screen.allEditingSubviews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view)) {
                return typed;
            }
        }
        return nullptr;
    }
    // Pictures of restored elements arrive from the background queue.
    void settleDecoding() {
        // The queue is emptied first and the main loop runs afterwards, so that finished pictures
        // can reach their views.
        platform::BackgroundQueue::global().waitUntilIdle();
        settle(0.1);
    }
    // The window's colour at a grid of points.
    std::vector<std::uint32_t> probes(const std::string& name) {
        // Takes each ninth pixel across and down, from row 70 on. Pixels lie row by row, so (x, y)
        // is found at y times the width plus x. Two lists are equal when the sampled pixels match
        // exactly, with no tolerance.
        const Image picture = render(name);
        std::vector<std::uint32_t> samples;
        for (int y = 70; y < picture.pixelHeight(); y += 9) {
            for (int x = 3; x < picture.pixelWidth(); x += 9) {
                samples.push_back(picture.premultipliedPixels()[std::size_t(y * picture.pixelWidth() + x)]);
            }
        }
        return samples;
    }
};

TEST_F(EditMode, TheRightBarButtonFollowsTheSwitches) {
    struct Case {
        bool favoriteOn, shareOn;
        std::vector<std::string> sheet;
    };
    // With both switches off the button opens the edit sheet itself. With one on it opens a menu,
    // where editing becomes the first entry and the switched feature the second.
    for (const Case& each :
         {Case{false, false, {"Add Text Box", "Add Image", "Add Drawing", "Delete", "Cancel"}},
          Case{false, true, {"Edit Screen", "Share Screen", "Cancel"}},
          Case{true, false, {"Edit Screen", "Add To Favorites", "Cancel"}}}) {
        SCOPED_TRACE(each.sheet.front());
        AdSettings::shared().favoriteOn = each.favoriteOn;
        AdSettings::shared().shareOn = each.shareOn;
        const auto screen = showScreen("canvas");
        const auto item = screen->navigationItem()->rightBarButtonItem();
        ASSERT_NE(item, nullptr);
        item->sendAction();
        settle(0.5);
        EXPECT_EQ(offered(), each.sheet);
        answer("Cancel");
    }
}

TEST_F(EditMode, TheCanvasComesBackTheSameAfterEveryWayOfLeavingIt) {
    // Decorates the canvas with one box, one photo and one drawing, remembers its pixels, and then
    // compares them after a push and pop, after a trip to the background and after a restart.
    auto screen = showScreen("canvas");
    edit("Add Text Box", *screen);
    const auto box = editing<RotatingTextBox>(*screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Enter Text Here");
    touches().tap(*box);
    EXPECT_EQ(box->layer().borderWidth(), 1) << "the border shows while editing";
    // Typed text goes behind the existing text, so the tap has placed the cursor at the end.
    platform::ui::TouchInjector::type(" now");
    EXPECT_EQ(box->text(), "Enter Text Here now");
    touches().pinch(*box, 1.5);
    EXPECT_EQ(box->layer().borderWidth(), 0) << "a gesture ends the editing";
    EXPECT_NEAR(box->endScale, 1.5, 0.01) << "committed though a finger lifted first";
    touches().rotate(*box, 0.5);
    EXPECT_NEAR(box->endRotation, 0.5, 0.01);
    const Point centre = box->center();
    // Converted to window coordinates, because touches are given there, while the centre above is
    // in the parent view's coordinates. A pan of 40 points both ways must move that centre by 40
    // and 40 even though the box is now scaled and turned.
    const Point start = box->convertPointTo(box->bounds().center(), nullptr);
    touches().pan({start, {start.x + 20, start.y + 20}, {start.x + 40, start.y + 40}}, 0.3);
    EXPECT_NEAR(box->center().x, centre.x + 40, 0.01);
    EXPECT_NEAR(box->center().y, centre.y + 40, 0.01);

    edit("Add Image", *screen);
    answer("photo.png");
    const auto photo = editing<RotatingImage>(*screen);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->frame(), (platform::graphics::Rect{0, 0, 60, 40}));

    edit("Add Drawing", *screen);
    ASSERT_TRUE(screen->editing().drawingEnabled());
    touches().pan({{40, 300}, {80, 320}, {120, 300}, {160, 330}, {200, 310}}, 0.4);
    touches().tap({250, 350});
    // The five points of the pan make one command and the tap makes the other.
    EXPECT_EQ(screen->editing().drawingPanel()->commandQueue.size(), 2U) << "a stroke and a dot";
    touches().tap(*screen->editing().drawingPanel()->exitButton());
    settle(0.5);
    EXPECT_FALSE(screen->editing().drawingEnabled());
    EXPECT_EQ(screen->editing().drawingPanel()->exitButton()->superview(), nullptr)
        << "the exit button leaves with drawing mode";

    // Taken after drawing mode has ended, so that its buttons are not in the reference picture.
    const auto drawn = probes("edit-drawn.png");

    // Covering the screen moves the decorations into the archive, and popping back restores them.
    // The frames are back before the pictures, hence the extra wait for decoding before the pixels
    // are compared.
    navigation->pushViewController(std::make_shared<OpenedScreen>(), false);
    settle();
    EXPECT_TRUE(screen->allEditingSubviews().empty()) << "the canvas went into its archive";
    navigation->popViewController(false);
    settle();
    settleDecoding();
    EXPECT_EQ(screen->allEditingSubviews().size(), 3U);
    EXPECT_EQ(probes("edit-popped.png"), drawn);

    auto& application = platform::ui::Application::shared();
    // Here the same screen object stays alive throughout. Restoring on top of decorations that are
    // still there would give six instead of three.
    application.resignActive();
    application.becomeActive();
    settleDecoding();
    EXPECT_EQ(screen->allEditingSubviews().size(), 3U) << "restored once";
    EXPECT_EQ(probes("edit-active-again.png"), drawn);

    // A restart: the program leaves the foreground, and a new run builds the screen afresh.
    application.resignActive();
    // Comes after resignActive, while the screen was still there to write its archive. The local
    // pointer, the window's root and the navigation controller are all let go, so that showScreen
    // starts with new objects.
    screen.reset();
    window->setRootViewController(nullptr);
    navigation.reset();
    application.becomeActive();
    screen = showScreen("canvas");
    settleDecoding();
    EXPECT_EQ(screen->allEditingSubviews().size(), 3U);
    EXPECT_EQ(probes("edit-restarted.png"), drawn);
}

TEST_F(EditMode, APhotoLargerThanTheScreenIsAddedAtTwoFifthsOnceAndACancelledPickAddsNothing) {
    auto screen = showScreen("canvas");
    // The photos are sized from the screen that is shown, so they exceed it on whatever device the
    // fixture uses: one by 25 points in width, the other by 1000 in height.
    const auto side = screen->view()->bounds().size;
    addPhoto("wide.png", int(side.width) + 25, 100);
    addPhoto("tall.png", 50, int(side.height) + 1000);
    struct Case {
        const char* photo;
        platform::graphics::Size expected;
    };
    // A photo that fits keeps its 60 by 40. One side too long is enough to shrink both: 100 times
    // 0.4 gives the height 40, and 50 times 0.4 gives the width 20.
    for (const Case& each : {Case{"photo.png", {60, 40}}, Case{"wide.png", {(side.width + 25) * 0.4, 40}},
                             Case{"tall.png", {20, (side.height + 1000) * 0.4}}}) {
        edit("Add Image", *screen);
        answer(each.photo);
        // A new decoration goes to the end of the list, so the last one is the photo just picked.
        EXPECT_EQ(screen->allEditingSubviews().back()->frame(),
                  (platform::graphics::Rect{{0, 0}, each.expected}))
            << each.photo;
    }
    const auto added = screen->allEditingSubviews().size();
    edit("Add Image", *screen);
    answer("Cancel");
    EXPECT_EQ(screen->allEditingSubviews().size(), added);
    // A cancelled pick must not leave a picture waiting to be added later.
    EXPECT_EQ(screen->editing().pictureToAdd(), nullptr);
}

TEST_F(EditMode, DeleteRemovesTheDecorationsForGood) {
    auto screen = showScreen("canvas");
    edit("Add Text Box", *screen);
    edit("Add Drawing", *screen);
    // Deletes while drawing mode is on, so the deletion has to end that mode too.
    edit("Delete", *screen);
    EXPECT_TRUE(screen->allEditingSubviews().empty());
    EXPECT_FALSE(screen->editing().drawingEnabled());
    EXPECT_EQ(screen->elements().front()->superview(), screen->scrollView()) << "elements stay";

    // Leaves and builds the screen again, to show that the deletion reached the archive and not
    // just the visible views.
    platform::ui::Application::shared().resignActive();
    screen.reset();
    window->setRootViewController(nullptr);
    platform::ui::Application::shared().becomeActive();
    screen = showScreen("canvas");
    EXPECT_TRUE(screen->allEditingSubviews().empty());
}

TEST_F(EditMode, DrawingModeEndsWhenTheCanvasGoesToTheBackground) {
    auto screen = showScreen("canvas");
    edit("Add Drawing", *screen);
    touches().pan({{40, 300}, {120, 320}, {200, 300}}, 0.3);
    auto& application = platform::ui::Application::shared();
    // Goes to the background in the middle of drawing, without the exit button. The stroke must be
    // archived all the same.
    application.resignActive();
    application.becomeActive();
    settleDecoding();
    EXPECT_FALSE(screen->editing().drawingEnabled()) << "never on and drawing nothing";
    const auto sheet = editing<UltimateHomeScreenDrawingView>(*screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isUserInteractionEnabled());
    EXPECT_TRUE(sheet->buffer().has_value()) << "the stroke came back";
    // The panel's buttons get time to leave before their parent is checked.
    settle(0.5);
    EXPECT_EQ(screen->editing().drawingPanel()->colorButton()->superview(), nullptr);
}

TEST_F(EditMode, AbsurdPinchesKeepTheElementWithinReachAndTheArchiveReadable) {
    auto screen = showScreen("canvas");
    edit("Add Text Box", *screen);
    const auto box = editing<RotatingTextBox>(*screen);
    // Zero would make the box vanish, a negative scale would mirror it, and 1e9 would put it
    // beyond any screen. The committed scale has to stay between the two limits, ends included.
    for (const double scale : {0.0, -3.0, 1e9}) {
        touches().pinch(*box, scale);
        EXPECT_GE(box->endScale, CustomViewStuff::minimumScale) << scale;
        EXPECT_LE(box->endScale, CustomViewStuff::maximumScale) << scale;
    }
    // The push writes the clamped box to the archive and the pop reads it back, so a scale that
    // the archive cannot return would show as a missing view.
    navigation->pushViewController(std::make_shared<OpenedScreen>(), false);
    settle();
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(screen->allEditingSubviews().size(), 1U) << "nothing stored is lost";
}

TEST_F(EditMode, ShareGivesAPictureOfTheScreen) {
    AdSettings::shared().shareOn = true;
    const auto screen = showScreen("canvas");
    screen->openMenu();
    settle(0.5);
    answer("Share Screen");
    const auto sheet = std::dynamic_pointer_cast<platform::ui::ActivityViewController>(
        screen->navigationController()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->items().size(), 1U);
    // Gives null instead of throwing when the shared item is something other than an image.
    const auto* picture = std::get_if<Image>(&sheet->items().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size().width, screen->view()->frame().width());
    EXPECT_TRUE(platform::graphics::encodePng(*picture).has_value());
}

TEST_F(EditMode, ARecordingSavedFromItsPreviewLandsInTheCameraRoll) {
    const auto screen = showScreen("canvas");
    // The first toggle asks before it records; the second one, during recording, stops without
    // asking.
    screen->toggleRecording(nullptr);
    settle(0.5);
    EXPECT_EQ(offered(), (std::vector<std::string>{"Start", "Don't Start"}));
    answer("Start");
    EXPECT_TRUE(platform::av::ScreenRecorder::shared().isRecording());
    EXPECT_NE(window->recordingView->superview(), nullptr) << "the blinker shows";
    settle(1);
    screen->toggleRecording(nullptr);
    EXPECT_EQ(window->recordingView->superview(), nullptr) << "the blinker goes at once";
    // The preview needs time to be prepared, so its sheet is polled for and not expected after a
    // fixed pause.
    ASSERT_TRUE(waitFor([&] { return offered() == std::vector<std::string>{"Discard", "View"}; }));
    answer("View");
    answer("Save Video");
    // The save ends with an alert, and the folder is read after that, when the file is in place.
    ASSERT_TRUE(waitFor([&] {
        const auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(
            screen->navigationController()->presentedViewController());
        return alert && alert->alertTitle() == "Saved To Camera Roll";
    }));
    answer("OK");
    std::vector<std::filesystem::path> saved;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::av::PhotoLibrary::shared().cameraRoll())) {
        // Counts movies alone, so other files in the camera roll do not matter.
        if (entry.path().extension() == ".mp4") {
            saved.push_back(entry.path());
        }
    }
    EXPECT_EQ(saved.size(), 1U);
}

} // namespace
} // namespace harrowmere::fixtures
