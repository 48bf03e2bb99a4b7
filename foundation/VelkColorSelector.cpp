#include "foundation/VelkColorSelector.h"

#include "foundation/ColorHarmonies.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/FileManagerAssetColor.h"
#include "platform/core/SharedFromThis.h"

namespace harrowmere {

using platform::graphics::Color;

void VelkColorSelector::setCurrentColor(std::optional<Color> color) {
    currentColor_ = color;
    if (colorIndicator_) {
        colorIndicator_->setBackgroundColor(currentColor_);
    }
}

void VelkColorSelector::setBrightnessSlider(std::shared_ptr<platform::ui::Slider> slider) {
    brightnessSlider_ = std::move(slider);
}

void VelkColorSelector::setDismissButton(std::shared_ptr<platform::ui::BarButtonItem> button) {
    dismissButton_ = std::move(button);
    if (const auto accent = fileManagerAssetColor()) {
        dismissButton_->setTintColor(accent);
    }
}

void VelkColorSelector::setColorIndicator(std::shared_ptr<platform::ui::View> indicator) {
    colorIndicator_ = std::move(indicator);
    colorIndicator_->layer().setBorderWidth(2);
    colorIndicator_->layer().setBorderColor(platform::graphics::colors::black);
    colorIndicator_->setBackgroundColor(currentColor_);
}

void VelkColorSelector::setSaveButton(std::shared_ptr<platform::ui::Button> button) {
    saveButton_ = std::move(button);
    saveButton_->layer().setBorderWidth(2);
    if (const auto accent = fileManagerAssetColor()) {
        saveButton_->layer().setBorderColor(*accent);
        saveButton_->setTitleColor(*accent, platform::ui::controlState::Normal);
    } else {
        saveButton_->layer().setBorderColor(platform::graphics::colors::black);
    }
    saveButton_->layer().setCornerRadius(5);
    saveButton_->setAlpha(0.4);
    saveButton_->setEnabled(false);
}

void VelkColorSelector::loadView() {
    loadColorSelectorScene(*this);
}

void VelkColorSelector::viewDidLoad() {
    ViewController::viewDidLoad();
    colorWheel = std::make_shared<platform::ui::ColorWheelView>();
    colorWheel->setContinuous(true);
    colorWheel->setDelegate(platform::sharedFrom(*this));
    view()->addSubview(colorWheel);
}

void VelkColorSelector::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    layoutColorControls();
    colorIndicator_->layoutIfNeeded();
    colorIndicator_->layer().setCornerRadius(colorIndicator_->frame().size.width / 2);
}

void VelkColorSelector::layoutColorControls() {
    const double width = view()->bounds().size.width;
    const double height = view()->bounds().size.height;
    const double side = 0.75 * width;
    colorWheel->setFrame({{width / 2 - side / 2, 0.1 * height}, {side, side}});
    colorWheel->layoutIfNeeded();
    // Showing the colour needs one: the presenter sets it before the first layout.
    if (!currentColor_) {
        return;
    }
    const Color color = *currentColor_;
    colorWheel->setCurrentColor(color == platform::graphics::colors::black ? platform::graphics::colors::white
                                                                           : withBrightness(color, 1));
    brightnessSlider_->setValue(brightness(color));
    colorIndicator_->setBackgroundColor(color);
}

void VelkColorSelector::colorWheelDidChange(platform::ui::ColorWheelView& wheel) {
    const Color chosen = wheel.currentColor();
    colorIndicator_->setBackgroundColor(chosen);
    tempSliderColor.reset();
    setCurrentColor(chosen);
    brightnessSlider_->setValue(brightness(chosen));
    enableSave();
}

void VelkColorSelector::sliderUpdated() {
    if (!tempSliderColor) {
        tempSliderColor = currentColor_;
    }
    enableSave();
    if (!tempSliderColor) {
        return;
    }
    const Color moved =
        withBrightness(withBrightness(*tempSliderColor, 1), static_cast<float>(brightnessSlider_->value()));
    setCurrentColor(moved);
    colorIndicator_->setBackgroundColor(moved);
}

void VelkColorSelector::enableSave() {
    saveButton_->setAlpha(1);
    saveButton_->setEnabled(true);
}

void VelkColorSelector::saveTapped() {
    finish(currentColor_);
}

void VelkColorSelector::dismissTapped() {
    finish(std::nullopt);
}

void VelkColorSelector::finish(std::optional<Color> color) {
    if (delegate) {
        delegate->willDismissWithColor(color);
    }
    dismiss(true, [self = platform::sharedFrom(*this)] { self->delegate.reset(); });
}

} // namespace harrowmere
