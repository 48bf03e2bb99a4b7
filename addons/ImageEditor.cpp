/*
 * Runs the pixel editor's screen: it sets up the picture, keeps grid and drawing layers aligned
 * with it through zooming, and passes tool states to the canvas. Strokes stay in the drawing view
 * until saving, when they are rendered, merged with the picture and written to the shared current
 * directory, which names the image file while the editor is on the stack. Tool taps and zooming
 * set didEdit, which decides whether going back asks first. The grid, once switched off for a
 * large image, stays off.
 */
#include "addons/ImageEditor.h"

#include "addons/AddOnImages.h"
#include "addons/ImageCombiner.h"
#include "addons/ImageEditorScene.h"
#include "addons/LeavingNavigation.h"
#include "addons/VelkFileManager.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/VelkAlertView.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Path.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/NavigationItem.h"

namespace harrowmere {
namespace {

constexpr double gridLineWidth = 0.3;

std::shared_ptr<ImageEditor> editorOf(const std::weak_ptr<ImageEditor>& weak) {
    return weak.lock();
}

} // namespace

void ImageEditor::loadView() {
    loadImageEditorScene(*this);
}

void ImageEditor::viewDidLoad() {
    ViewController::viewDidLoad();
    containingScrollView->setContentSize(imageView->frame().size);
    setTitle(VelkFileManager::shared().currentDir().lastPathComponent());
    refreshGrid();
    didEdit = false;
    const auto weakSelf = platform::weakFrom(*this);
    // A button of the editor's own takes the place of the usual back button, so that leaving can
    // be held up by a question. It holds the editor weakly, as the editor owns the button through
    // its navigation item.
    navigationItem()->setLeftBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(
        "Back", platform::ui::BarButtonItemStyle::Plain, [weakSelf](platform::ui::BarButtonItem&) {
            if (const auto editor = editorOf(weakSelf)) {
                editor->backButtonPressWithSender();
            }
        }));
    if (!imageView->image()) {
        // Nothing can be painted without a picture; the browser comes back at once.
        showAlert("This Image Cannot Be Edited");
        // Posted rather than done at once, because the push that loads this view may still be
        // under way.
        platform::RunLoop::main().post([weakSelf] {
            const auto editor = editorOf(weakSelf);
            if (editor && editor->navigationController()) {
                editor->navigationController()->popViewController(true);
            }
        });
    }
}

void ImageEditor::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    styleColorButton();
}

void ImageEditor::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The browser added the image's name to the shared path before the push. It comes off only
    // when the editor really leaves; when another screen merely covers it, the path must still
    // name the image for saving.
    if (isLeavingItsNavigationStack(*this)) {
        VelkFileManager::shared().deleteLastPathComponentOfCurrentDir();
    }
}

// Half the width as radius makes a square button round. The width is right only after layout,
// hence the forced layout here and the repeat call from viewDidLayoutSubviews.
void ImageEditor::styleColorButton() {
    colorSelectorButton->layoutIfNeeded();
    colorSelectorButton->layer().setCornerRadius(colorSelectorButton->frame().size.width / 2);
    colorSelectorButton->layer().setBorderColor(platform::graphics::colors::white);
    colorSelectorButton->layer().setBorderWidth(2);
}

void ImageEditor::showAlert(const std::string& title) const {
    VelkAlertView::make(title, std::nullopt)->show();
}

void ImageEditor::removeGridLines() {
    // Iterates over a copy, since each removal changes the layer's own list.
    for (const auto& line : std::vector(gridLayer->layer().sublayers())) {
        line->removeFromSuperlayer();
    }
}

// Rebuilds the grid from scratch for the picture's present frame. Layout is forced first because
// the line spacing comes from that frame, and old lines are removed so that they don't pile up at
// each zoom step.
void ImageEditor::refreshGrid() {
    if (!showGridButton->isSet || gridDisabled_) {
        return;
    }
    imageView->layoutIfNeeded();
    removeGridLines();
    disableGridForLargeImage();
    if (gridDisabled_) {
        return;
    }
    drawGrid(Axis::columns);
    drawGrid(Axis::rows);
}

// Draws one line per pixel edge and gives the drawing view the same cell size. A picture 16 pixels
// wide shown 320 points wide has cells of 20 points and 17 lines, as both outer edges are drawn;
// enlarged to 640 points, its cells are 40.
void ImageEditor::drawGrid(Axis axis) {
    const auto& image = imageView->image();
    if (!image) {
        return;
    }
    const bool columns = axis == Axis::columns;
    const int count = columns ? image->pixelWidth() : image->pixelHeight();
    const auto frame = imageView->frame();
    const double cell = (columns ? frame.size.width : frame.size.height) / count;
    if (columns) {
        drawingView->rectSize.width = cell;
    } else {
        drawingView->rectSize.height = cell;
    }
    for (int k = 0; k <= count; ++k) {
        platform::graphics::Path path;
        path.moveTo(columns ? platform::graphics::Point{cell * k, 0}
                            : platform::graphics::Point{0, cell * k});
        path.lineTo(columns ? platform::graphics::Point{cell * k, frame.size.height}
                            : platform::graphics::Point{frame.size.width, cell * k});
        auto line = std::make_shared<platform::ui::ShapeLayer>();
        line->setPath(std::move(path));
        line->setFillColor(std::nullopt);
        line->setStrokeColor(platform::graphics::colors::black);
        line->setLineWidth(gridLineWidth);
        gridLayer->layer().addSublayer(line);
    }
}

// Beyond the limit a grid line per pixel would hide the picture and cost thousands of layers
// at every zoom step, so such images are painted with free lines.
void ImageEditor::disableGridForLargeImage() {
    const auto& image = imageView->image();
    if (!image || (image->pixelWidth() <= maximumGridPixels && image->pixelHeight() <= maximumGridPixels)) {
        return;
    }
    // Set for good: refreshGrid stops at this flag from now on. Snapping is switched off as well,
    // since without a grid the cell sizes are no longer kept up to date.
    gridDisabled_ = true;
    for (const auto& tool : {snapToGrid, showGridButton}) {
        if (const auto container = tool->superview()) {
            container->setHidden(true);
        }
    }
    snapToGrid->isSet = false;
    removeGridLines();
}

// Sends all three tool states together, so the canvas needs no memory of earlier ones. Merely
// changing a tool counts as an edit. If the canvas is gone, only the flag is set.
void ImageEditor::updateDrawingTools() {
    didEdit = true;
    if (const auto canvas = imageEditorDelegate.lock()) {
        canvas->toolbarDidUpdateWithBrushEnabled(brush->isSet, eraser->isSet, snapToGrid->isSet);
    }
}

// Brush and eraser exclude each other: the other one is switched off before the states are sent,
// so the canvas is not told that both are on.
void ImageEditor::brushTapped() {
    if (eraser->isSet) {
        eraser->toggleEnabled();
    }
    updateDrawingTools();
}

void ImageEditor::eraserTapped() {
    if (brush->isSet) {
        brush->toggleEnabled();
    }
    updateDrawingTools();
}

void ImageEditor::snapToGridTapped() {
    updateDrawingTools();
}

void ImageEditor::showGridTapped() {
    if (showGridButton->isSet) {
        refreshGrid();
    } else {
        removeGridLines();
    }
    updateDrawingTools();
}

void ImageEditor::undoTapped() {
    auto& strokes = drawingView->strokes;
    // Capped at the number of strokes there are; the unsigned subtraction would otherwise wrap
    // round to a huge size. With fewer strokes than undoSteps, all go.
    strokes.resize(strokes.size() - std::min<std::size_t>(undoSteps, strokes.size()));
}

std::shared_ptr<platform::ui::View> ImageEditor::viewForZoomingInScrollView(platform::ui::ScrollView&) {
    return imageView;
}

// Reports both painting tools as off so that the pinch leaves no strokes. The buttons keep their
// state, and scrollViewDidEndZooming sends it again.
void ImageEditor::scrollViewWillBeginZooming(platform::ui::ScrollView&,
                                             const std::shared_ptr<platform::ui::View>&) {
    if (const auto canvas = imageEditorDelegate.lock()) {
        canvas->toolbarDidUpdateWithBrushEnabled(false, false, snapToGrid->isSet);
    }
}

void ImageEditor::scrollViewDidZoom(platform::ui::ScrollView& scrollView) {
    didEdit = true;
    const auto bounds = scrollView.bounds().size;
    const auto content = scrollView.contentSize();
    // Centres a picture smaller than the scroll view and leaves a larger one at the origin. In
    // bounds 320 wide, content of 200 gets an offset of 60 and centre 160; content of 640 gets
    // offset 0 and centre 320.
    const double offsetX = std::max((bounds.width - content.width) * 0.5, 0.0);
    const double offsetY = std::max((bounds.height - content.height) * 0.5, 0.0);
    imageView->setCenter({content.width * 0.5 + offsetX, content.height * 0.5 + offsetY});
    // The grid and drawing views take over the picture's frame here, so this follows the centring
    // and comes before the grid is redrawn.
    gridLayer->setFrame(imageView->frame());
    drawingView->setFrame(gridLayer->frame());
    drawingView->zoomScale = scrollView.zoomScale();
    refreshGrid();
}

void ImageEditor::scrollViewDidEndZooming(platform::ui::ScrollView&,
                                          const std::shared_ptr<platform::ui::View>&, double /*scale*/) {
    updateDrawingTools();
}

void ImageEditor::prepare(platform::ui::StoryboardSegue& segue,
                          const std::shared_ptr<platform::Object>& /*sender*/) {
    if (segue.identifier() != colorSelectSegue) {
        return;
    }
    // The selector may be the destination itself or the top screen of a navigation controller;
    // both are accepted, and anything else is left unconfigured.
    auto selector = std::dynamic_pointer_cast<VelkColorSelector>(segue.destination());
    if (const auto navigation =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(segue.destination())) {
        selector = std::dynamic_pointer_cast<VelkColorSelector>(navigation->topViewController());
    }
    if (selector == nullptr) {
        return;
    }
    selector->setCurrentColor(colorSelectorButton->backgroundColor());
    selector->delegate = platform::sharedFrom(*this);
    colorSelectorViewController = selector;
}

// Without a colour the button and the drawing view keep the one they had.
void ImageEditor::willDismissWithColor(std::optional<platform::graphics::Color> color) {
    if (color) {
        colorSelectorButton->setBackgroundColor(*color);
        drawingView->currentColor = *color;
    }
    styleColorButton();
    // The selector holds its delegate; letting go of it here keeps the two from holding each
    // other once it has closed.
    colorSelectorViewController.reset();
}

// Renders the strokes at the picture's size and merges them, giving nothing if there is no picture
// or a rendering fails.
std::optional<platform::graphics::Image> ImageEditor::paintedImage() const {
    const auto& image = imageView->image();
    if (!image) {
        return std::nullopt;
    }
    const double zoom = containingScrollView->zoomScale();
    // Dividing by the zoom gives the unzoomed size the strokes are measured in: a frame 640 wide
    // at zoom 2 becomes 320, so the result does not depend on how far the user has zoomed.
    const platform::graphics::Size strokeSpace{imageView->frame().size.width / zoom,
                                               imageView->frame().size.height / zoom};
    const auto strokes = drawingView->renderStrokes(image->size(), strokeSpace);
    const auto eraserMap = drawingView->renderStrokes(image->size(), strokeSpace, true);
    const auto combined = strokes ? ImageCombiner::imageByCombiningImage(*image, *strokes) : std::nullopt;
    if (!combined || !eraserMap) {
        return std::nullopt;
    }
    // Only what the eraser painted last turns transparent; white the picture had stays white.
    const auto erased = ImageCombiner::replaceColor(platform::graphics::colors::black, *eraserMap, 0);
    return ImageCombiner::clearingPixels(*combined, erased);
}

void ImageEditor::saveTapped() {
    const auto painted = paintedImage();
    if (!painted) {
        showAlert("The Image Could Not Be Saved");
        return;
    }
    // The current directory is still the image's own path here. It has to be written before the
    // pop, because viewWillDisappear then shortens that path.
    if (const auto written = writePng(*painted, pathOf(VelkFileManager::shared().currentDir())); !written) {
        // The editor and its strokes stay, so that nothing painted is lost.
        showAlert(written.error().message());
        return;
    }
    showAlert("Image Saved Successfully");
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// Leaves at once when nothing was touched, and otherwise asks. "Yes" pops without saving, so the
// strokes are lost with the editor; "No" has no handler and simply closes the alert.
void ImageEditor::backButtonPressWithSender() {
    const auto navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    if (!didEdit) {
        navigation->popViewController(true);
        return;
    }
    auto alert = std::make_shared<platform::ui::AlertController>(
        "Are you sure?", "All your changes will be discarded", platform::ui::AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<platform::ui::AlertAction>(
        "Yes", platform::ui::AlertActionStyle::Default,
        [weakNavigation = std::weak_ptr(navigation)](platform::ui::AlertAction&) {
            if (const auto stack = weakNavigation.lock()) {
                stack->popViewController(true);
            }
        }));
    alert->addAction(
        std::make_shared<platform::ui::AlertAction>("No", platform::ui::AlertActionStyle::Default));
    present(alert, true);
}

} // namespace harrowmere
