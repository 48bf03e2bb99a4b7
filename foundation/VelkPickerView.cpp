/*
 * Builds an overlay with a dimmed backdrop, a picker in its lower part and a button that confirms
 * the choice. The overlay is its own picker's delegate and data source and answers from list,
 * which make fills before the views are set up. Confirming reports the selected text first, then
 * slides the picker out, fades the overlay and removes it.
 */
#include "foundation/VelkPickerView.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/events/Animation.h"

namespace harrowmere {

using platform::graphics::Rect;

// setUpViews needs a shared_ptr that already owns the overlay, so it cannot run in the
// constructor. An overlay made without this method stays empty until setUpViews is called.
std::shared_ptr<VelkPickerView> VelkPickerView::make(const Rect& frame, std::vector<std::string> list) {
    auto overlay = std::make_shared<VelkPickerView>(frame);
    overlay->list = std::move(list);
    overlay->setUpViews();
    return overlay;
}

void VelkPickerView::setUpViews() {
    const auto self = platform::sharedFrom(*this);
    const double width = frame().size.width;
    const double height = frame().size.height;

    // The backdrop takes the overlay's frame, origin included, as it always has.
    auto backdrop = std::make_shared<View>(frame());
    backdrop->setBackgroundColor(platform::graphics::colors::black);
    backdrop->setAlpha(0.5);
    addSubview(backdrop);

    // For a height of 800 the picker starts at 440 and is 360 high, which reaches exactly to the
    // bottom edge.
    pickerView->setFrame({{0, 0.55 * height}, {width, 0.45 * height}});
    pickerView->setBackgroundColor(platform::graphics::colors::white);
    addSubview(pickerView);

    // Uses the picker's height, so the picker's frame must be set first. At a height of 800 the
    // button starts at 800 - 360 - 2 = 438, over the toolbar at the picker's top, and is added
    // later to lie above it.
    doneButton_ = std::make_shared<platform::ui::Button>(
        Rect{{5, height - pickerView->frame().size.height - 2}, {50, 50}});
    doneButton_->setTitle("Done", platform::ui::controlState::Normal);
    doneButton_->setTitleColor(platform::graphics::Color{0.015317707, 0.6235192, 1, 1},
                               platform::ui::controlState::Normal);
    // The overlay owns the button, so a strong capture would keep the overlay alive for good.
    doneButton_->addAction(platform::ui::controlEvent::TouchUpInside,
                           [weakSelf = std::weak_ptr<VelkPickerView>(self)](platform::ui::Control&) {
                               if (const auto self = weakSelf.lock()) {
                                   self->doneTapped();
                               }
                           });
    addSubview(doneButton_);

    toolBar->setBarStyle(platform::ui::BarStyle::Black);
    pickerView->addSubview(toolBar);
    pickerView->setDelegate(std::static_pointer_cast<platform::ui::PickerViewDelegate>(self));
    pickerView->setDataSource(std::static_pointer_cast<platform::ui::PickerViewDataSource>(self));
}

void VelkPickerView::layoutSubviews() {
    View::layoutSubviews();
    toolBar->setFrame({{0, 0}, {frame().size.width, 44}});
}

void VelkPickerView::doneTapped() {
    // A missing delegate or an empty list skips only the report; the overlay closes all the same.
    if (const auto listener = delegate.lock()) {
        const int row = pickerView->selectedRowInComponent(0);
        // With an empty list no row is selected, and there is nothing to hand on.
        if (row >= 0 && static_cast<std::size_t>(row) < list.size()) {
            listener->selectedItem(list[static_cast<std::size_t>(row)]);
        }
    }
    const double height = frame().size.height;
    const auto self = platform::sharedFrom(*this);
    // The strong captures keep the overlay alive until it has removed itself.
    platform::ui::animate(
        slideDuration,
        [self, height] {
            Rect moved = self->pickerView->frame();
            // Half the height is more than the picker's 0.45 share: at 800 it moves from 440 to
            // 840, wholly past the bottom edge.
            moved.origin.y += 0.5 * height;
            self->pickerView->setFrame(moved);
            self->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

int VelkPickerView::numberOfRowsInComponent(platform::ui::PickerView&, int) {
    return static_cast<int>(list.size());
}

std::optional<std::string> VelkPickerView::titleForRow(platform::ui::PickerView&, int row, int) {
    // The negative test comes first, since a negative row cast to size_t would become a huge
    // index.
    if (row < 0 || static_cast<std::size_t>(row) >= list.size()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(row)];
}

} // namespace harrowmere
