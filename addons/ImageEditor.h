#pragma once

#include "addons/DrawingView.h"
#include "addons/ImageEditorControls.h"
#include "foundation/VelkColorSelector.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <memory>

namespace harrowmere {

// Repaints one image file of an add-on pixel by pixel over a grid, with brush, eraser, snap to
// grid, undo and a colour swatch, and writes the result back over the file as PNG. It opens
// with the file manager's current folder on the image and puts it back when it is popped.
class ImageEditor : public platform::ui::ViewController,
                    public platform::ui::ScrollViewDelegate,
                    public VelkColorSelectorDelegate {
public:
    // Images with more pixels than this along a side get no grid and no snapping.
    static constexpr int maximumGridPixels = 255;
    static constexpr int undoSteps = 6;

    std::weak_ptr<VelkImageEditorDelegate> imageEditorDelegate;
    std::shared_ptr<CustomScroll> containingScrollView;
    std::shared_ptr<platform::ui::Button> undoButton;
    std::shared_ptr<platform::ui::Label> showGridButtonLabel;
    std::shared_ptr<platform::ui::Label> snapBrushToGridLabel;
    std::shared_ptr<platform::ui::View> gridLayer;
    std::shared_ptr<platform::ui::ImageView> imageView;
    std::shared_ptr<ShadowedButton> showGridButton;
    std::shared_ptr<ShadowedButton> brush;
    std::shared_ptr<ShadowedButton> eraser;
    std::shared_ptr<ShadowedButton> snapToGrid;
    std::shared_ptr<platform::ui::Button> colorSelectorButton;
    std::shared_ptr<DrawingView> drawingView;
    std::shared_ptr<VelkColorSelector> colorSelectorViewController;
    bool didEdit = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void prepare(platform::ui::StoryboardSegue& segue,
                 const std::shared_ptr<platform::Object>& sender) override;

    void showGridTapped();
    void snapToGridTapped();
    void brushTapped();
    void eraserTapped();
    void undoTapped();
    void saveTapped();
    void backButtonPressWithSender();

    void refreshGrid();
    void updateDrawingTools();
    void styleColorButton();

    std::shared_ptr<platform::ui::View> viewForZoomingInScrollView(platform::ui::ScrollView&) override;
    void scrollViewWillBeginZooming(platform::ui::ScrollView&,
                                    const std::shared_ptr<platform::ui::View>&) override;
    void scrollViewDidZoom(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(platform::ui::ScrollView&, const std::shared_ptr<platform::ui::View>&,
                                 double scale) override;

    void willDismissWithColor(std::optional<platform::graphics::Color> color) override;

private:
    enum class Axis { columns, rows };
    void drawGrid(Axis axis);
    void removeGridLines();
    void disableGridForLargeImage();
    // The painted picture: the canvas over the image, with the pixels the eraser painted last
    // made transparent.
    std::optional<platform::graphics::Image> paintedImage() const;
    void showAlert(const std::string& title) const;

    bool gridDisabled_ = false;
};

} // namespace harrowmere
