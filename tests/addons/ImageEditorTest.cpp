/*
 * Drives the image editor and the picture swapper as a user would, through a real window. A tap on
 * the texture's row in the browser opens a sheet; its answer leads to the editor or the picture
 * picker, and the outcome is read back from the file on disk. Because each step acts on what the
 * window shows at that moment, settle() stands between an action and the look at its result. The
 * tests share one 4 x 4 texture, and the pixel positions in the helpers rest on that size.
 */
#include "addons/ImageEditor.h"

#include "addons/AddOnImages.h"
#include "addons/VelkImageSwapper.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/ImagePickerController.h"
#include "runtime/DocumentsDirectory.h"
#include "tests/addons/AddOnsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using fixtures::writeFile;

constexpr std::uint32_t grey = 0xFF808080;
constexpr std::uint32_t white = 0xFFFFFFFF;

// Each test starts in the browser of the Harbour folder, with stone.png on disk and listed.
class ImageEditorTest : public fixtures::AddOnScreensFixture {
protected:
    void SetUp() override {
        AddOnScreensFixture::SetUp();
        // A 4 x 4 grey texture whose top-left pixel is white.
        std::vector<std::uint32_t> pixels(16, grey);
        pixels[0] = white;
        // The empty file is written first because writeFile also makes the missing Harbour folder,
        // which the picture then needs.
        writeFile(texture(), "");
        ASSERT_TRUE(
            writePng(*platform::graphics::Image::fromPremultipliedPixels(4, 4, pixels), texture()).ok());
        // The archive's name without its extension is the folder the browser shows. That folder
        // already exists here, with the texture in it.
        browser = makeBrowser(R"({"addOnURL": "http://127.0.0.1:9/addons/Harbour.mcpack"})");
        navigation = showStack(browser);
    }

    fs::path texture() const { return documents() / "Harbour/stone.png"; }

    // Needs the browser on top with the texture's label showing. A failed ASSERT leaves this
    // helper only, not the test that called it, so the caller has to check what came of the
    // choice.
    void chooseInSheet(std::string_view action) {
        touches().tap(*labelShowing("stone.png"));
        settle();
        const auto sheet =
            std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->visibleViewController());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->alertTitle(), "What would you like to do with this image?");
        ASSERT_TRUE(sheet->answer(action));
        settle();
    }

    std::shared_ptr<ImageEditor> openEditor() {
        chooseInSheet("Edit Image");
        // Null when something other than the editor is on top, for example after a refused image.
        return std::dynamic_pointer_cast<ImageEditor>(navigation->topViewController());
    }

    // A tap in the middle of the picture's pixel (x, y), as a finger gives it.
    void tapPixel(const ImageEditor& editor, int x, int y) {
        const auto frame = editor.drawingView->bounds();
        // Each pixel covers a quarter of the canvas, and the added half hits its middle: on a
        // canvas 200 wide, pixel 1 is tapped at 50 x 1.5 = 75. The point is then converted for
        // touches(), which works on the window.
        const platform::graphics::Point inCanvas{frame.size.width / 4 * (x + 0.5),
                                                 frame.size.height / 4 * (y + 0.5)};
        touches().tap(editor.drawingView->convertPointTo(inCanvas, nullptr));
    }

    std::vector<std::uint32_t> savedPixels() const {
        const auto image = imageAtPath(texture());
        // An unreadable file gives an empty list, which fails a comparison with the expected
        // pixels instead of crashing.
        return image ? image->premultipliedPixels() : std::vector<std::uint32_t>();
    }

    std::shared_ptr<AddOnBrowserViewController> browser;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(ImageEditorTest, PaintedPixelsAreSavedAndOnlyErasedOnesTurnTransparent) {
    auto editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "stone.png");
    // Four cells need five lines each way, which makes ten.
    EXPECT_EQ(editor->gridLayer->layer().sublayers().size(), 10U);
    EXPECT_TRUE(editor->showGridButton->isSet);
    EXPECT_TRUE(editor->snapToGrid->isSet);

    touches().tap(*editor->brush);
    tapPixel(*editor, 1, 2);
    tapPixel(*editor, 3, 3);
    touches().tap(*editor->eraser);
    // The tools exclude each other: choosing the eraser has switched the brush off.
    EXPECT_FALSE(editor->brush->isSet);
    tapPixel(*editor, 3, 3);
    tapPixel(*editor, 2, 0);
    ASSERT_EQ(editor->drawingView->strokes.size(), 4U);

    // One tap on undo drops all four strokes, not just the last. The same strokes are then made
    // again, so the saved file also shows that drawing works after an undo.
    touches().tap(*editor->undoButton);
    EXPECT_TRUE(editor->drawingView->strokes.empty());
    touches().tap(*editor->brush);
    tapPixel(*editor, 1, 2);
    tapPixel(*editor, 3, 3);
    touches().tap(*editor->eraser);
    tapPixel(*editor, 3, 3);
    tapPixel(*editor, 2, 0);

    editor->saveTapped();
    settle();
    EXPECT_EQ(alertTitle(), "Image Saved Successfully");
    // Pixel (x, y) is at y * 4 + x. The brush leaves green at (1, 2), index 9; the eraser clears
    // (2, 0), index 2, and (3, 3), index 15, although that one was painted before. The white pixel
    // at 0 must survive, since the eraser's strokes are white too and colour alone must not mark a
    // pixel as erased.
    auto expected = std::vector<std::uint32_t>(16, grey);
    expected[0] = white;
    expected[2] = 0;
    expected[2 * 4 + 1] = 0xFF00FF00;
    expected[15] = 0;
    EXPECT_EQ(savedPixels(), expected);
    EXPECT_EQ(navigation->topViewController(), browser);
    EXPECT_EQ(VelkFileManager::shared().currentDir(),
              documentsDirectoryURL().appendingPathComponent("Harbour"));
}

// The captions lie on the editor's dark ground: a dark configured text colour gives way.
TEST_F(ImageEditorTest, TheToolCaptionsReadOnTheEditor) {
    // Set before the editor is opened, so that its captions are made under this colour.
    VelkFileManager::shared().textColor = platform::graphics::Color{0.07, 0.13, 0.2, 1};
    const auto editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const auto ground = *editor->view()->backgroundColor();
    for (const auto& caption : {editor->showGridButtonLabel, editor->snapBrushToGridLabel}) {
        EXPECT_GE(platform::graphics::contrastRatio(caption->textColor(), ground), 3) << caption->text();
    }
}

TEST_F(ImageEditorTest, BackAsksOnlyAfterAnEditAndZoomKeepsThePictureCentredWithinItsLimits) {
    auto editor = openEditor();
    // Nothing has been done to the picture yet, so back leaves at once, without an alert.
    editor->backButtonPressWithSender();
    settle();
    EXPECT_EQ(navigation->topViewController(), browser);

    editor = openEditor();
    // Two fingers spreading on the picture zoom it, as far as the limit.
    touches().pinch(*editor->drawingView, 3);
    // The pinch arrives as finger movements, so the scale is compared with some leeway; the direct
    // zoom calls below give exact values.
    EXPECT_NEAR(editor->containingScrollView->zoomScale(), 3, 0.05);
    EXPECT_EQ(editor->drawingView->zoomScale, editor->containingScrollView->zoomScale());
    // Zoom is held between 1 and 10: asking for 20 gives 10, and asking for 0.5 gives 1.
    editor->containingScrollView->zoom(20);
    EXPECT_EQ(editor->containingScrollView->zoomScale(), 10);
    EXPECT_EQ(editor->drawingView->zoomScale, 10);
    // Canvas and picture must share one frame at every zoom, or a touch would paint a different
    // pixel from the one under the finger.
    EXPECT_EQ(editor->drawingView->frame(), editor->imageView->frame());
    editor->containingScrollView->zoom(0.5);
    EXPECT_EQ(editor->containingScrollView->zoomScale(), 1);
    const auto scroll = editor->containingScrollView->bounds();
    EXPECT_NEAR(editor->imageView->center().x, scroll.size.width / 2, 0.5);
    // This time back asks first, and the editor goes once Yes is answered.
    editor->backButtonPressWithSender();
    settle();
    const auto alert =
        std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->visibleViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Are you sure?");
    ASSERT_TRUE(alert->answer("Yes"));
    settle();
    EXPECT_EQ(navigation->topViewController(), browser);
}

TEST_F(ImageEditorTest, LargeImagesGetNoGridAndUnreadableOnesAreNotOpened) {
    // At 256 pixels wide the image gets no grid lines, and the snap switch is both off and hidden
    // with the view around it.
    ASSERT_TRUE(writePng(*platform::graphics::Image::fromPremultipliedPixels(
                             256, 8, std::vector<std::uint32_t>(256 * 8, grey)),
                         texture())
                    .ok());
    auto editor = openEditor();
    EXPECT_TRUE(editor->gridLayer->layer().sublayers().empty());
    EXPECT_TRUE(editor->snapToGrid->superview()->isHidden());
    EXPECT_FALSE(editor->snapToGrid->isSet);
    navigation->popViewController(false);
    settle();

    // The name stays in the list while the contents change, so the sheet still opens and the
    // refusal comes only when the editor is asked for.
    writeFile(texture(), "not a picture");
    chooseInSheet("Edit Image");
    settle();
    EXPECT_EQ(alertTitle(), "This Image Cannot Be Edited");
    EXPECT_EQ(navigation->topViewController(), browser);
}

TEST_F(ImageEditorTest, TheSwapperWritesThePickedPictureAtTheTexturesSizeBeforeItsCompletion) {
    const auto pictures = platform::ui::ImagePickerController::pictureFolder();
    // The picker takes its pictures from this folder, so the photo must be there before the sheet
    // is answered.
    writeFile(pictures / "photo.png", "");
    ASSERT_TRUE(writePng(*platform::graphics::Image::fromPremultipliedPixels(
                             30, 20, std::vector<std::uint32_t>(600, 0xFF0000FF)),
                         pictures / "photo.png")
                    .ok());
    chooseInSheet("Replace with Camera Roll Image");
    const auto picker =
        std::dynamic_pointer_cast<platform::ui::ImagePickerController>(navigation->visibleViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->answer("photo.png"));
    settle();
    // Sixteen values show that the 30 x 20 photo was scaled down to 4 x 4. It has a single colour,
    // so scaling can't bring in others.
    EXPECT_EQ(savedPixels(), std::vector<std::uint32_t>(16, 0xFF0000FF));

    // The texture vanished meanwhile: nothing is written in its place.
    fs::remove(texture());
    // The browser still lists the vanished file, so sheet and picker work as before and the
    // failure shows up at the save.
    chooseInSheet("Replace with Camera Roll Image");
    ASSERT_TRUE(
        std::dynamic_pointer_cast<platform::ui::ImagePickerController>(navigation->visibleViewController())
            ->answer("photo.png"));
    settle();
    EXPECT_EQ(alertTitle(), "There was an error saving your image. Please try again later");
    EXPECT_FALSE(fs::exists(texture()));
}

} // namespace
} // namespace harrowmere
