/*
 * Checks a paged image gallery: page layout, titles, ad attempts, the save button and what saving
 * reports. Each test opens a gallery from the same four items with different flags and stores it
 * in the fixture's screen member, which the page helpers read. Pictures load from the loopback
 * server in the background, so tests wait for a page's picture before they depend on it. Photo
 * access and the camera roll are steered through the shared photo library and settings, and the
 * result is read from the alert and the folder.
 */
#include "media/ImageGalleryViewController.h"

#include "platform/av/PhotoLibrary.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "tests/media/MediaFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::av::PhotoAuthorizationStatus;
using platform::av::PhotoLibrary;

// The flags are a raw piece of JSON that must be empty or end with a comma, since the child items
// follow directly. The tests count on the order of the pages: 0 and 1 have a picture and a title,
// 2 has an address that yields no picture, and 3 has a picture but no title.
std::string gallery(const std::string& flags) {
    return R"({"itemId":"g","itemType":"Quor_teskImageGallery","itemNickname":"Gallery",)" + flags +
           R"("childItems":[
        {"imageURL":"{{server}}/harbour.png","imageTitle":"Harbour"},
        {"imageURL":"{{server}}/house-poster.png","imageTitle":"Poster"},
        {"imageURL":"not a url with spaces and |","imageTitle":"Nothing"},
        {"imageURL":"{{server}}/house-banner.png"}]})";
}

class ImageGalleryTest : public MediaFixture {
protected:
    // Returns the gallery without storing it. The caller has to assign it to the screen member
    // before using page, settleOnPage or title.
    std::shared_ptr<ImageGalleryViewController> openGallery(const std::string& flags) {
        auto screen = open<ImageGalleryViewController>(gallery(flags));
        return screen;
    }
    // Gives null when the subview is no image view, and throws when there is no such page.
    std::shared_ptr<ui::ImageView> page(std::size_t index) const {
        return std::dynamic_pointer_cast<ui::ImageView>(screen->containerView->subviews().at(index));
    }
    // Settles on the page as a finger would leave it there.
    void settleOnPage(int index) {
        // Pages are one container width apart, so on a container 320 wide page 3 lies at offset
        // 960. The delegate call is made by hand because no finger and no deceleration are
        // involved.
        screen->containerView->setContentOffset({index * screen->containerView->frame().width(), 0});
        screen->scrollViewDidEndDecelerating(*screen->containerView);
    }
    std::string title() { return screen->navigationItem()->title(); }
    std::vector<std::string> cameraRoll() const {
        std::vector<std::string> names;
        // With an error code the iterator comes out empty for a folder that doesn't exist, so an
        // untouched camera roll counts as no files instead of throwing.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(PhotoLibrary::shared().cameraRoll(), error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::shared_ptr<ImageGalleryViewController> screen;
};

TEST_F(ImageGalleryTest, PagesInsetByTheirWidthWithTheirTitlesAndOneAdAttemptPerNewPage) {
    screen = openGallery(R"("imageTitle":"1",)");
    const double width = screen->containerView->frame().width();
    ASSERT_EQ(screen->containerView->subviews().size(), 4U);
    EXPECT_EQ(screen->containerView->contentSize().width, 4 * width);
    // The inset is 4% of the width on all four sides, top and bottom included. At a width of 400
    // it is 16, so page 1 starts at 416 and is 368 wide.
    const double inset = 0.04 * width;
    const auto frame = page(1)->frame();
    EXPECT_DOUBLE_EQ(frame.minX(), width + inset);
    EXPECT_DOUBLE_EQ(frame.minY(), inset);
    EXPECT_DOUBLE_EQ(frame.width(), width - 2 * inset);
    EXPECT_DOUBLE_EQ(frame.height(), screen->containerView->frame().height() - 2 * inset);
    // Once the other three pictures have arrived, the empty page 2 is more than a matter of
    // checking too early.
    ASSERT_TRUE(waitFor([&] { return page(0)->image() && page(1)->image() && page(3)->image(); }));
    EXPECT_FALSE(page(2)->image().has_value());
    EXPECT_EQ(title(), "Harbour");

    // Counted after opening, so requests made by the opening itself don't enter the comparison.
    const int before = interstitialRequests();
    settleOnPage(1);
    EXPECT_EQ(title(), "Poster");
    EXPECT_EQ(interstitialRequests(), before + 1);
    // Settling again on the page already shown must not ask for another ad.
    settleOnPage(1);
    EXPECT_EQ(interstitialRequests(), before + 1);
    // A page without a title leaves the last one.
    settleOnPage(3);
    EXPECT_EQ(title(), "Poster");
    EXPECT_EQ(interstitialRequests(), before + 2);
}

TEST_F(ImageGalleryTest, TitlesAndTheSaveButtonNeedTheTextOne) {
    // Both flags hold words that mean yes but aren't "1", so the title stays the item's nickname
    // and the button is in no view.
    screen = openGallery(R"("imageTitle":"true","showSaveImageButton":"yes",)");
    EXPECT_EQ(title(), "Gallery");
    EXPECT_EQ(screen->downloadButton->superview(), nullptr);
}

// The button is black: its glyph is drawn in the button's white tint, not in its own black.
TEST_F(ImageGalleryTest, TheSaveButtonsGlyphShowsOnTheButton) {
    screen = openGallery(R"("showSaveImageButton":"1",)");
    settle();
    const auto picture = render("gallery-save-button.png");
    // The picture shows the whole window, so the button's rectangle is needed in window
    // coordinates.
    const auto button = screen->downloadButton->convertRectTo(screen->downloadButton->bounds(), nullptr);
    // Turns points into pixels: at a scale of 2, the point (10, 20) is read at pixel (20, 40).
    const double scale = picture.scale();
    int light = 0;
    // Samples one pixel for each point, so the count, and with it the threshold of 50, doesn't
    // grow with the scale of the screen.
    for (double y = button.minY(); y < button.maxY(); y += 1) {
        for (double x = button.minX(); x < button.maxX(); x += 1) {
            if (picture.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale)).red > 0.8) {
                ++light;
            }
        }
    }
    EXPECT_GT(light, 50) << "white points of the glyph";
}

TEST_F(ImageGalleryTest, SavingReportsWhatTheLibraryDid) {
    // The permission answer matters just for "not-determined". The other rows pair a status with
    // the opposite answer, to show that a settled status wins over it.
    const struct {
        const char* authorization;
        const char* answer;
        const char* title;
        const char* message;
        bool saved;
    } cases[] = {
        {"authorized", "deny", "Saved Image", "Image was saved to camera roll", true},
        {"not-determined", "allow", "Saved Image", "Image was saved to camera roll", true},
        {"not-determined", "deny", "Need Access to Photos", "Must allow access before saving image", false},
        {"denied", "allow", "Need Access to Photos", "Must allow access before saving image", false},
        {"restricted", "allow", "Need Access to Photos", "Must allow access before saving image", false},
    };
    for (const auto& c : cases) {
        PhotoLibrary::shared().reset();
        // Each case counts files afterwards, so a picture saved by the case before must be gone.
        fs::remove_all(PhotoLibrary::shared().cameraRoll());
        platform::Settings::shared().override(PhotoLibrary::authorizationSetting, c.authorization);
        platform::Settings::shared().override(PhotoLibrary::permissionAnswerSetting, c.answer);
        screen = openGallery(R"("showSaveImageButton":"1",)");
        // Saving a page whose picture hasn't arrived gives a different error, so the tap has to
        // wait for it.
        ASSERT_TRUE(waitFor([&] { return page(0)->image().has_value(); }));
        // Within the usable height, clear of a tab bar and a banner.
        EXPECT_LE(screen->downloadButton->frame().maxY(), screen->screenHeight());
        touches().tap(*screen->downloadButton);
        ASSERT_TRUE(waitFor([&] { return !alertTitle().empty(); })) << c.authorization;
        EXPECT_EQ(alertTitle(), c.title) << c.authorization << " " << c.answer;
        EXPECT_EQ(alertMessage(), c.message) << c.authorization << " " << c.answer;
        EXPECT_EQ(cameraRoll().size(), c.saved ? 1U : 0U) << c.authorization << " " << c.answer;
        // The alert must be gone before the next case, whose wait ends as soon as it finds a title
        // and would otherwise find this one.
        answerAlert("OK");
    }
}

TEST_F(ImageGalleryTest, APageWithoutItsPictureOrAFailedWriteIsAnError) {
    // With access already granted, the errors below can come just from the missing picture and the
    // failed write.
    PhotoLibrary::shared().setAuthorizationStatus(PhotoAuthorizationStatus::authorized);
    screen = openGallery(R"("showSaveImageButton":"1",)");
    settleOnPage(2);
    touches().tap(*screen->downloadButton);
    EXPECT_EQ(alertTitle(), "Error");
    EXPECT_EQ(alertMessage(), "Error Saving Image");
    answerAlert("OK");

    settleOnPage(0);
    ASSERT_TRUE(waitFor([&] { return page(0)->image().has_value(); }));
    // A plain file at the folder's path makes the write fail. The stream is a temporary and closes
    // at the end of the statement, so the file is there before the tap.
    std::ofstream(PhotoLibrary::shared().cameraRoll()) << "a file where the camera roll should be";
    touches().tap(*screen->downloadButton);
    ASSERT_TRUE(waitFor([&] { return !alertTitle().empty(); }));
    EXPECT_EQ(alertTitle(), "Error");
    EXPECT_EQ(alertMessage(), "Error Saving Image");
}

TEST_F(ImageGalleryTest, TheGalleryRateIsInForceOnlyWhileTheGalleryIsOnScreen) {
    // The two rates differ so that the value read back tells which one is in force.
    AdSettings::shared().interstitialShowRate = 10;
    AdSettings::shared().imageGalleryRate = 90;
    screen = openGallery("");
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 90);
    // The push covers the gallery but keeps it on the stack, so the pop brings the same one back
    // and its rate has to be applied a second time.
    navigation->pushViewController(std::make_shared<VelkViewController>(), false);
    settle();
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 10);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 90);
}

} // namespace
} // namespace harrowmere::fixtures
