/*
 * Shows columns of rows as wheels, with the selected row of each centred in a band. A reload just
 * raises a flag and asks for layout; the counts are fetched from the data source when next needed,
 * so code reading them loads first. Taps and pans both end in userSelected, which selects the row,
 * lays out and then tells the delegate, whereas selectRow tells it nothing. The layout pass makes
 * views for the rows near the selection and keeps them by component and row, so the next pass can
 * offer them for reuse.
 */
#include "platform/ui/views/PickerView.h"

#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Rect;

namespace {

const graphics::Color bandLineColor = graphics::Color::fromWhite(0.8);
constexpr double titleFontSize = 21;

} // namespace

PickerView::PickerView() : PickerView(Rect{0, 0, 320, standardHeight}) {}

PickerView::PickerView(const Rect& frame) : View(frame) {
    // The outermost rows of a column can reach past the picker's top and bottom, so they have to
    // be cut off there.
    setClipsToBounds(true);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    noteDisplayChange();
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    reloadAllComponents();
}

void PickerView::loadIfNeeded() {
    if (!needsReload_) {
        return;
    }
    // Lowered before the data source is called, so a source that asks the picker for its counts
    // while answering does not start another load.
    needsReload_ = false;
    delegateRowViews_.clear();
    const auto source = dataSource();
    const int count = source ? std::max(0, source->numberOfComponents(*this)) : 0;
    // Components that remain keep their selection, which the clamp below fits to the new count:
    // row 9 becomes row 3 when 4 rows are left, and 0 when none are.
    components_.resize(static_cast<std::size_t>(count));
    for (int component = 0; component < count; ++component) {
        auto& entry = components_[static_cast<std::size_t>(component)];
        entry.rows = std::max(0, source->numberOfRowsInComponent(*this, component));
        entry.selected = std::clamp(entry.selected, 0, std::max(0, entry.rows - 1));
    }
}

void PickerView::reloadAllComponents() {
    needsReload_ = true;
    setNeedsLayout();
}

// Reloads every component, whichever one is named.
void PickerView::reloadComponent(int /*component*/) {
    reloadAllComponents();
}

int PickerView::numberOfComponents() {
    loadIfNeeded();
    return static_cast<int>(components_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    loadIfNeeded();
    // An unknown component counts as having no rows. The selection methods use this as their
    // bounds check before they index the components.
    return component >= 0 && component < numberOfComponents()
               ? components_[static_cast<std::size_t>(component)].rows
               : 0;
}

double PickerView::rowHeightForComponent(int component) {
    if (const auto listener = delegate()) {
        // A height of zero or less is passed over for the default, because taps, pans and layout
        // divide by the row height.
        if (const auto height = listener->rowHeightForComponent(*this, component); height && *height > 0) {
            return *height;
        }
    }
    return defaultRowHeight;
}

// Gives -1 for an empty or unknown component; panned tests for that before it moves the selection.
int PickerView::selectedRowInComponent(int component) {
    if (numberOfRowsInComponent(component) == 0) {
        return -1;
    }
    return components_[static_cast<std::size_t>(component)].selected;
}

// A row out of range is ignored, not clamped. The check also runs a pending load, so the index
// below is valid.
void PickerView::selectRow(int row, int component, bool) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return;
    }
    components_[static_cast<std::size_t>(component)].selected = row;
    // The wheel turned: every row in view is asked for again, offered its old view.
    delegateRowViews_.clear();
    setNeedsLayout();
}

void PickerView::userSelected(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return;
    }
    selectRow(row, component, true);
    // Laid out before the delegate is told, so a delegate that asks for the row's view in its
    // callback gets the one for the new selection.
    layoutIfNeeded();
    if (const auto listener = delegate()) {
        listener->didSelectRow(*this, row, component);
    }
}

// Null for a row too far from the selection to have been given a view by the last layout.
std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
    layoutIfNeeded();
    const auto found = rowViews_.find({component, row});
    return found == rowViews_.end() ? nullptr : found->second;
}

// Geometry

Rect PickerView::componentRect(int component) {
    // The component must exist, as its width is looked up by index below.
    const Rect box = bounds();
    const int count = numberOfComponents();
    const auto listener = delegate();
    std::vector<double> widths;
    double given = 0;
    int flexible = 0;
    for (int index = 0; index < count; ++index) {
        const auto width = listener ? listener->widthForComponent(*this, index) : std::nullopt;
        // -1 marks a component without a width of its own, which takes an equal share of what the
        // others leave.
        widths.push_back(width.value_or(-1));
        if (width) {
            given += *width;
        } else {
            ++flexible;
        }
    }
    // In a picker 320 wide, widths of 100, none and none give shares of 110 and columns at 0, 100
    // and 210. Two fixed columns of 100 leave 120 over, so the first starts at 60. Widths adding
    // up to more than the picker start at its left edge and run over the right.
    const double share = flexible > 0 ? std::max(0.0, box.width() - given) / flexible : 0;
    double x = box.minX() + std::max(0.0, box.width() - given - share * flexible) / 2;
    for (int index = 0; index < component; ++index) {
        x += widths[static_cast<std::size_t>(index)] < 0 ? share : widths[static_cast<std::size_t>(index)];
    }
    const double width =
        widths[static_cast<std::size_t>(component)] < 0 ? share : widths[static_cast<std::size_t>(component)];
    return {x, box.minY(), width, box.height()};
}

std::optional<int> PickerView::componentAt(double x) {
    for (int component = 0; component < numberOfComponents(); ++component) {
        const Rect rect = componentRect(component);
        // The right edge is excluded, so a position on a shared edge belongs to the column on its
        // right. Positions in the margins beside centred columns belong to none.
        if (x >= rect.minX() && x < rect.maxX()) {
            return component;
        }
    }
    return std::nullopt;
}

// With rows 40 high, a point 50 below the middle is 1.25 rows away, which rounds to the row after
// the selected one. The result can lie before the first row or past the last; userSelected drops
// such rows.
int PickerView::rowAt(int component, double y) {
    const double height = rowHeightForComponent(component);
    const int offset = static_cast<int>(std::lround((y - bounds().midY()) / height));
    return components_[static_cast<std::size_t>(component)].selected + offset;
}

// Touches

void PickerView::didMoveToSuperview() {
    // Done here because no shared pointer to the picker exists yet in its constructor. The second
    // test keeps a picker that moves between superviews from adding another recogniser.
    if (superview() && !pan_) {
        pan_ = std::make_shared<PanGestureRecognizer>();
        pan_->addTarget(platform::sharedFrom(*this), &PickerView::panned);
        addGestureRecognizer(pan_);
    }
}

void PickerView::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    const graphics::Point point = touches.front()->locationIn(this);
    const auto component = componentAt(point.x);
    if (!component || numberOfRowsInComponent(*component) == 0 || !pointInside(point)) {
        return;
    }
    const int row = rowAt(*component, point.y);
    // A tap on the row already in the band changes nothing and is not reported to the delegate.
    if (row != selectedRowInComponent(*component)) {
        userSelected(row, *component);
    }
}

void PickerView::panned(PanGestureRecognizer& pan) {
    switch (pan.state()) {
    case GestureState::Began:
        // A pan that begins beside the columns leaves this empty, and its end is then ignored.
        pannedComponent_ = componentAt(pan.locationIn(this).x);
        if (pannedComponent_) {
            panStartRow_ = selectedRowInComponent(*pannedComponent_);
        }
        break;
    case GestureState::Ended: {
        // The start row is negative when the column had no rows as the pan began.
        if (!pannedComponent_ || panStartRow_ < 0) {
            break;
        }
        const int component = *pannedComponent_;
        // Dragging the wheel up brings later rows into the band.
        const double moved = -pan.translationIn(this).y / rowHeightForComponent(component);
        // The wheel moves once, when the pan ends. With rows 40 high, a drag of 90 upwards is 2.25
        // rows, so row 3 becomes row 5. Unlike a tap beyond the rows, a drag too far stops at the
        // first or last row.
        const int row = std::clamp(panStartRow_ + static_cast<int>(std::lround(moved)), 0,
                                   numberOfRowsInComponent(component) - 1);
        if (row != panStartRow_) {
            userSelected(row, component);
        }
        pannedComponent_.reset();
        break;
    }
    case GestureState::Cancelled:
        pannedComponent_.reset();
        break;
    default:
        break;
    }
}

// Layout and drawing

void PickerView::layoutSubviews() {
    loadIfNeeded();
    const auto listener = delegate();
    // One band crosses all columns, so the first component's row height sets it. It is stored
    // because draw is const and cannot call rowHeightForComponent.
    bandHeight_ = numberOfComponents() > 0 ? rowHeightForComponent(0) : defaultRowHeight;
    std::map<std::pair<int, int>, std::shared_ptr<View>> shown;
    for (int component = 0; component < numberOfComponents(); ++component) {
        const Rect column = componentRect(component);
        const double height = rowHeightForComponent(component);
        const auto& entry = components_[static_cast<std::size_t>(component)];
        // Rows needed to fill half the column, rounded up: a column 200 high with rows of 40 gives
        // 2.5, so 3 rows on each side of the selected one, fewer near the ends.
        const int reach = static_cast<int>(std::ceil(column.height() / 2 / height));
        for (int row = std::max(0, entry.selected - reach);
             row <= std::min(entry.rows - 1, entry.selected + reach); ++row) {
            const double centre = column.midY() + (row - entry.selected) * height;
            const Rect slot{column.minX(), centre - height / 2, column.width(), height};
            const auto key = std::make_pair(component, row);
            const auto previous = rowViews_.find(key);
            const std::shared_ptr<View> reusing = previous == rowViews_.end() ? nullptr : previous->second;
            // A row's own view is asked for when the row comes into view, the wheel turns or the
            // picker reloads, not at every layout pass: a delegate that makes a new view each
            // time would otherwise start the next pass.
            std::shared_ptr<View> view = delegateRowViews_.contains(key) ? reusing : nullptr;
            if (!view && listener) {
                view = listener->viewForRow(*this, row, component, reusing);
                if (view) {
                    // Only a view the delegate really gave is recorded; a row it returned none for
                    // is asked about again at the next pass.
                    delegateRowViews_.insert(key);
                }
            }
            // Without a view from the delegate the row shows its title in a label. Text and colour
            // are set again at each pass, since the selected row may have changed.
            if (!view) {
                auto label = std::dynamic_pointer_cast<Label>(reusing);
                if (!label) {
                    label = std::make_shared<Label>();
                    label->setFont(graphics::Font::systemFont(titleFontSize));
                    label->setTextAlignment(TextAlignment::center);
                }
                label->setText(listener ? listener->titleForRow(*this, row, component).value_or("") : "");
                label->setTextColor(row == entry.selected ? graphics::colors::black
                                                          : graphics::Color::fromWhite(0.55));
                view = label;
            }
            // The rows take no touches themselves, leaving taps and drags to the picker.
            view->setUserInteractionEnabled(false);
            view->setFrame(slot);
            shown[key] = view;
        }
    }
    // Removal comes before insertion: a view the delegate hands back for a different row is taken
    // out under its old key here and put back by the next loop. In the other order it would
    // vanish.
    for (const auto& [key, view] : rowViews_) {
        if (!shown.contains(key) || shown[key] != view) {
            view->removeFromSuperview();
        }
        if (!shown.contains(key)) {
            // Forgetting a row that left the range makes the delegate be asked afresh when it
            // returns.
            delegateRowViews_.erase(key);
        }
    }
    for (const auto& [key, view] : shown) {
        if (view->superview().get() != this) {
            insertSubview(view, 0);
        }
    }
    // Replaced last, because both the reuse lookup and the removal above read the previous pass's
    // map.
    rowViews_ = std::move(shown);
}

void PickerView::draw(graphics::Canvas& canvas) const {
    const Rect box = bounds();
    // Uses the band height stored by the last layout: in a picker 200 high with a band of 40, the
    // lines are at 80 and 120.
    const double top = box.midY() - bandHeight_ / 2;
    canvas.fillRect({box.minX(), top, box.width(), 0.5}, bandLineColor);
    canvas.fillRect({box.minX(), top + bandHeight_, box.width(), 0.5}, bandLineColor);
}

} // namespace platform::ui
