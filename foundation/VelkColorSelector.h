#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ColorWheelView.h"
#include "platform/ui/views/Slider.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>

namespace harrowmere {

class VelkColorSelectorDelegate {
public:
    virtual ~VelkColorSelectorDelegate() = default;
    // The saved colour, or none when the user dismissed the selector.
    virtual void willDismissWithColor(std::optional<platform::graphics::Color> color) = 0;
};

// A modal screen for choosing a colour on a wheel, with a brightness slider, a round
// indicator of the colour, a save button and a dismiss button. Its controls come from the
// "VelkColorSelector" scene of the "ImageEditor" layout; the wheel is made when the view loads.
// The presenter sets the delegate and currentColor before it is shown. Main thread only.
class VelkColorSelector : public platform::ui::ViewController, public platform::ui::ColorWheelViewDelegate {
public:
    // Held strongly until the selector is dismissed.
    std::shared_ptr<VelkColorSelectorDelegate> delegate;
    std::shared_ptr<platform::ui::ColorWheelView> colorWheel;
    std::optional<platform::graphics::Color> tempSliderColor;

    const std::optional<platform::graphics::Color>& currentColor() const { return currentColor_; }
    void setCurrentColor(std::optional<platform::graphics::Color> color);

    // The scene's outlets; connecting one styles it.
    const std::shared_ptr<platform::ui::Slider>& brightnessSlider() const { return brightnessSlider_; }
    void setBrightnessSlider(std::shared_ptr<platform::ui::Slider> slider);
    const std::shared_ptr<platform::ui::BarButtonItem>& dismissButton() const { return dismissButton_; }
    void setDismissButton(std::shared_ptr<platform::ui::BarButtonItem> button);
    const std::shared_ptr<platform::ui::View>& colorIndicator() const { return colorIndicator_; }
    void setColorIndicator(std::shared_ptr<platform::ui::View> indicator);
    const std::shared_ptr<platform::ui::Button>& saveButton() const { return saveButton_; }
    void setSaveButton(std::shared_ptr<platform::ui::Button> button);

    void loadView() override;
    void viewDidLoad() override;
    virtual void layoutColorControls();
    void viewDidLayoutSubviews() override;

    void saveTapped();
    void dismissTapped();
    void sliderUpdated();
    void colorWheelDidChange(platform::ui::ColorWheelView& wheel) override;

private:
    void enableSave();
    void finish(std::optional<platform::graphics::Color> color);

    std::optional<platform::graphics::Color> currentColor_;
    std::shared_ptr<platform::ui::Slider> brightnessSlider_;
    std::shared_ptr<platform::ui::BarButtonItem> dismissButton_;
    std::shared_ptr<platform::ui::View> colorIndicator_;
    std::shared_ptr<platform::ui::Button> saveButton_;
};

} // namespace harrowmere
