#pragma once

#include "platform/ui/views/Button.h"
#include "platform/ui/views/PickerView.h"
#include "platform/ui/views/Toolbar.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

class VelkPickerViewDelegate {
public:
    virtual void selectedItem(const std::string& itemName) = 0;

protected:
    ~VelkPickerViewDelegate() = default;
};

// An overlay that dims its screen and offers one wheel of texts with a "Done" button. Done
// hands the chosen text to the delegate and slides the overlay away; it then removes itself.
// The caller gives it the screen's size, sets the delegate and adds it as a subview.
class VelkPickerView : public platform::ui::View,
                       public platform::ui::PickerViewDataSource,
                       public platform::ui::PickerViewDelegate {
public:
    static constexpr double rowHeight = 75;
    static constexpr double slideDuration = 0.3;

    // Built at once: the picker answers to the overlay, so it must already be shared.
    static std::shared_ptr<VelkPickerView> make(const platform::graphics::Rect& frame,
                                                std::vector<std::string> list = {});

    explicit VelkPickerView(const platform::graphics::Rect& frame) : View(frame) {}

    std::weak_ptr<VelkPickerViewDelegate> delegate;
    std::vector<std::string> list;
    const std::shared_ptr<platform::ui::PickerView> pickerView = std::make_shared<platform::ui::PickerView>();
    const std::shared_ptr<platform::ui::Toolbar> toolBar = std::make_shared<platform::ui::Toolbar>();
    std::shared_ptr<platform::ui::Button> doneButton() const { return doneButton_; }

    virtual void setUpViews();
    void layoutSubviews() override;
    virtual void doneTapped();

    int numberOfComponents(platform::ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(platform::ui::PickerView&, int row, int component) override;
    std::optional<double> rowHeightForComponent(platform::ui::PickerView&, int) override { return rowHeight; }

private:
    std::shared_ptr<platform::ui::Button> doneButton_;
};

} // namespace harrowmere
