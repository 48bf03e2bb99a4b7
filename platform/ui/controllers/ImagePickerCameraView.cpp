/*
 * Builds the picker's camera face in two steps: the constructor styles the subviews, then make()
 * wires the buttons, assembles the tree and lays it out. Viewfinder and bar are siblings stacked
 * without overlap, and the preview layer is fitted to the viewfinder both when it is set and on
 * each layout.
 */
#include "platform/ui/controllers/ImagePickerCameraView.h"

#include <algorithm>
#include <string>

namespace platform::ui {
namespace {

constexpr double shutterSide = 66;
constexpr double shutterRing = 6;
constexpr double cancelWidth = 88;

} // namespace

ImagePickerCameraView::ImagePickerCameraView(const graphics::Rect& frame) : View(frame) {
    setBackgroundColor(graphics::colors::black);
    viewfinder_->setClipsToBounds(true);
    bar_->setBackgroundColor(graphics::Color::fromWhite(0, 0.6));
    shutter_->setBackgroundColor(graphics::colors::white);
    // Half the side as radius, 33 of 66, turns the square button into a circle.
    shutter_->layer().setCornerRadius(shutterSide / 2);
    shutter_->layer().setBorderWidth(shutterRing);
    shutter_->layer().setBorderColor(graphics::Color::fromWhite(0.75));
    shutter_->setAccessibilityIdentifier(std::string(shutterName));
    cancel_->setTitle(std::string(cancelTitle), controlState::Normal);
    cancel_->setTitleColor(graphics::colors::white, controlState::Normal);
}

std::shared_ptr<ImagePickerCameraView>
ImagePickerCameraView::make(const graphics::Rect& frame,
                            const std::function<void(std::string_view)>& answer) {
    auto face = std::make_shared<ImagePickerCameraView>(frame);
    // The action copies `answer`, because the caller's function may be gone by the time a button
    // is tapped. The name can stay a view, as both names are constants.
    const auto answerWith = [&answer](Button& button, std::string_view name) {
        button.addAction(controlEvent::TouchUpInside, [answer, name](Control&) { answer(name); });
    };
    answerWith(*face->shutter_, shutterName);
    answerWith(*face->cancel_, cancelTitle);
    face->addSubview(face->viewfinder_);
    face->addSubview(face->bar_);
    face->bar_->addSubview(face->shutter_);
    face->bar_->addSubview(face->cancel_);
    face->layoutSubviews();
    return face;
}

void ImagePickerCameraView::showPreview(std::shared_ptr<Layer> preview) {
    if (preview_) {
        preview_->removeFromSuperlayer();
    }
    preview_ = std::move(preview);
    if (preview_) {
        preview_->setFrame(viewfinder_->bounds());
        viewfinder_->layer().addSublayer(preview_);
    }
}

void ImagePickerCameraView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    // At a height of 480 the bar starts at 384; below 96 the viewfinder shrinks to nothing and the
    // bar takes the whole height.
    const double barTop = std::max(0.0, size.height - barHeight);
    viewfinder_->setFrame({0, 0, size.width, barTop});
    bar_->setFrame({0, barTop, size.width, size.height - barTop});
    // In the bar's own coordinates: a width of 320 puts the shutter at x 127, y 15.
    shutter_->setFrame(
        {(size.width - shutterSide) / 2, (barHeight - shutterSide) / 2, shutterSide, shutterSide});
    cancel_->setFrame({0, (barHeight - shutterSide) / 2, cancelWidth, shutterSide});
    if (preview_) {
        preview_->setFrame(viewfinder_->bounds());
    }
}

} // namespace platform::ui
