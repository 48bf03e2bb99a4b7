/*
 * Drives a photo booth in which stickers are dropped on an imported or captured photo and the
 * result is shared as one picture. Setup fills a photo library folder and opens the booth from
 * three items, so each test starts with the same strip of stickers and no photo. Actions go
 * through real taps, alerts and pickers, and the helpers read back what the booth then presents or
 * shows. Sticker pictures load from the server, so tests that look at them wait first.
 */
#include "builder/screens/RotatingImage.h"
#include "media/VelkSnapchatSillyPhotos.h"
#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureTestPattern.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/ImagePickerCameraView.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "tests/media/MediaFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

class PhotoBoothTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        // The photo library holds one picture, the demo's harbour.
        const auto library = home() / "Library photos";
        fs::create_directories(library);
        fs::copy_file(fs::path(HARROWMERE_SOURCE_DIR) / "resources/demo/images/harbour.png",
                      library / "harbour.png");
        // The picker takes its pictures from this folder, which is how the tests can answer it
        // with "harbour.png".
        platform::Settings::shared().override(ui::imagePickerFolderSetting, library.string());
        // The middle item has no image address and gives no sticker, so three items make a strip
        // of two.
        booth = open<VelkSnapchatSillyPhotos>(
            R"({"itemId":"booth","itemType":"Quor_snapchatPhotoBooth","childItems":[
            {"imageURL":"{{server}}/house-banner.png"},
            {"imageText":"no address"},
            {"imageURL":"{{server}}/house-poster.png"}]})");
    }

    // Gives null when nothing is presented and also when it is another kind of controller. Asked
    // for the base ViewController, null means that nothing is presented at all.
    template <class Controller> std::shared_ptr<Controller> presented() const {
        return std::dynamic_pointer_cast<Controller>(navigation->presentedViewController());
    }

    // The edit view holds other views too, so the stickers are picked out by type. It is looked up
    // through the current camera view, and so follows the booth when clearing replaces that view.
    std::vector<std::shared_ptr<RotatingImage>> stickersOnPhoto() const {
        std::vector<std::shared_ptr<RotatingImage>> stickers;
        for (const auto& view : booth->cameraView->editView.lock()->subviews()) {
            if (auto sticker = std::dynamic_pointer_cast<RotatingImage>(view)) {
                stickers.push_back(sticker);
            }
        }
        return stickers;
    }

    // Looks just among the direct subviews and taps the first button with this title. It returns
    // straight after the tap, and a title that isn't found is recorded as a failure without ending
    // the test.
    void tapButton(const char* title) {
        const auto found = booth->cameraView->view->subviews();
        for (const auto& view : found) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->title(ui::controlState::Normal) == title) {
                touches().tap(*button);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }

    std::shared_ptr<VelkSnapchatSillyPhotos> booth;
};

TEST_F(PhotoBoothTest, StickersLineTheStripAndEachTapDropsOneOnThePhoto) {
    const auto& stickers = booth->cameraView->imagesA;
    ASSERT_EQ(stickers.size(), 2U);
    // Stickers are 60 wide with gaps of 10: the first starts at 10, the second at 10 + 60 + 10 =
    // 80, and a last gap after 140 gives the content width of 150.
    EXPECT_EQ(stickers[0]->frame(), (platform::graphics::Rect{10, 0, 60, 60}));
    EXPECT_EQ(stickers[1]->frame(), (platform::graphics::Rect{80, 0, 60, 60}));
    EXPECT_EQ(booth->cameraView->imageScrollView.lock()->contentSize(), (platform::graphics::Size{150, 48}));
    // The dropped copies are checked for a picture further down, so the strip must have its own
    // first.
    ASSERT_TRUE(waitFor([&] { return stickers[0]->image() && stickers[1]->image(); }));

    const auto strip = booth->cameraView->imageScrollView.lock();
    // Each sticker takes two places in the strip, with its button in the second, so the buttons
    // are at 1 and 3. The tag is the sticker's index counted from zero.
    const auto second = std::dynamic_pointer_cast<ui::Button>(strip->subviews().at(3));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), 1);
    // Two taps on one button must give two separate stickers, both starting in the same corner at
    // twice the strip's size.
    touches().tap(*second);
    touches().tap(*second);
    const auto dropped = stickersOnPhoto();
    ASSERT_EQ(dropped.size(), 2U);
    for (const auto& sticker : dropped) {
        EXPECT_EQ(sticker->frame(), (platform::graphics::Rect{0, 0, 120, 120}));
        EXPECT_TRUE(sticker->image().has_value());
    }
}

TEST_F(PhotoBoothTest, APickedPhotoWithAStickerIsSharedAsOnePicture) {
    tapButton("Import Photo");
    ASSERT_TRUE(waitFor([&] { return presented<ui::ImagePickerController>() != nullptr; }));
    settle();
    // Stands for the user's choice of a file in the library folder that the setup filled.
    ASSERT_TRUE(presented<ui::ImagePickerController>()->answer("harbour.png"));
    settle();
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
    EXPECT_TRUE(booth->cameraView->imageView.lock()->image().has_value());
    // The sticker's colour is checked in the shared picture, so its image has to be there before
    // the tap copies it.
    ASSERT_TRUE(waitFor([&] { return booth->cameraView->imagesA[0]->image().has_value(); }));
    touches().tap(*booth->cameraView->imageScrollView.lock()->subviews().at(1));

    booth->navigationItem()->rightBarButtonItem()->sendAction();
    settle();
    EXPECT_EQ(alertTitle(), "Perform Actions");
    EXPECT_EQ(alertMessage(), "What would you like do?");
    answerAlert("Save Photo");
    // The share sheet comes up after an ad attempt has ended, which in this fixture is without a
    // fill, so it is waited for and not expected at once.
    ASSERT_TRUE(waitFor([&] { return presented<ui::ActivityViewController>() != nullptr; }));
    const auto sheet = presented<ui::ActivityViewController>();
    ASSERT_EQ(sheet->items().size(), 1U);
    // Throws, and so fails the test, if the shared item is anything but an image.
    const auto& picture = std::get<platform::graphics::Image>(sheet->items().front());
    // The size is in points and is that of the photo view, not of the imported file.
    const auto photoSize = booth->cameraView->imageView.lock()->bounds().size;
    EXPECT_EQ(picture.size(), photoSize);
    const auto png = platform::graphics::encodePng(picture);
    ASSERT_TRUE(png.has_value());
    std::ofstream("photo-booth.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // The banner sticker's orange at the top left, the harbour's sky further down.
    const auto sticker =
        picture.pixelColor(static_cast<int>(picture.scale() * 60), static_cast<int>(picture.scale() * 60));
    EXPECT_GT(sticker.red, 0.8);
    ASSERT_TRUE(sheet->answer("Cancel"));
    settle();
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);

    // The share was used once: a later ad outcome of the screen shows nothing.
    booth->triedToDisplayInterstitialWithSuccess(false);
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
}

TEST_F(PhotoBoothTest, TakePhotoMakesTheCamerasPictureThePhoto) {
    tapButton("Take Photo");
    // The picker comes up before its camera has delivered a frame, so the wait covers both, and
    // the preview's contents can be read right after it.
    ASSERT_TRUE(waitFor([&] {
        const auto face = presented<ui::ImagePickerController>();
        const auto camera =
            face ? std::dynamic_pointer_cast<ui::ImagePickerCameraView>(face->view()) : nullptr;
        return camera && camera->preview() && camera->preview()->contents();
    }));
    const auto picker = presented<ui::ImagePickerController>();
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::Camera);
    const auto camera = std::dynamic_pointer_cast<ui::ImagePickerCameraView>(picker->view());
    // The frame is copied before the shutter is tapped, because the picker is dismissed by the
    // time the photo is compared with it.
    const auto seen = *camera->preview()->contents();
    touches().tap(*camera->shutterButton());
    settle();

    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
    const auto photo = booth->cameraView->imageView.lock()->image();
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->pixelWidth(), platform::av::kTestPatternWidth);
    // Equal pixels show that the photo is the frame from the preview, neither scaled nor encoded
    // with loss on the way.
    EXPECT_EQ(photo->premultipliedPixels(), seen.premultipliedPixels());
}

TEST_F(PhotoBoothTest, WithoutACameraTakePhotoDoesNothing) {
    struct Case {
        const char* devices;
        const char* authorization;
    };
    // The first case has permission but no device, the second has devices but no permission, so
    // each condition is tested while the other one holds.
    for (const Case& c : {Case{"", "authorized"}, Case{"back,front", "denied"}}) {
        SCOPED_TRACE(std::string(c.devices) + " " + c.authorization);
        // The booth is already open when these change, so they have to count at the moment of the
        // tap.
        platform::Settings::shared().override(platform::av::CameraServices::devicesSetting, c.devices);
        platform::Settings::shared().override(platform::av::CameraServices::authorizationSetting,
                                              c.authorization);
        tapButton("Take Photo");
        settle();
        EXPECT_EQ(presented<ui::ViewController>(), nullptr);
    }
}

TEST_F(PhotoBoothTest, ClearGivesAnEmptyPhotoWithTheSameStickers) {
    touches().tap(*booth->cameraView->imageScrollView.lock()->subviews().at(1));
    // Held so that the old view can still be examined after the booth has let it go.
    const auto old = booth->cameraView;
    // Opens the same menu as the right bar button does, without going through the navigation item.
    booth->displayAlertToUser();
    settle();
    answerAlert("Clear");
    EXPECT_NE(booth->cameraView, old);
    // The old view must leave the window as well, or it would stay there along with the new one,
    // which takes over its frame.
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_TRUE(stickersOnPhoto().empty());
    EXPECT_EQ(booth->cameraView->imagesA.size(), 2U);
    EXPECT_EQ(booth->cameraView->frame(), old->frame());
}

} // namespace
} // namespace harrowmere::fixtures
