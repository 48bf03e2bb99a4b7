/*
 * Shows one row of a table: it arranges the row's parts, paints its accessory and separator, and
 * passes its touches on to the table. The content view, labels, image view and buttons are made
 * when first needed, and most changes to them only ask for a new layout. layoutSubviews then
 * matches the round editing button to the editing state, places the outer parts and gives the
 * content view the width that is left. Selection and highlighting share one background, kept above
 * the custom background and below the content. What a tap or a delete leads to is left to the
 * table, which is found through the superview, so a cell outside a table passes nothing on.
 */
#include "platform/ui/views/TableViewCell.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableView.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

const graphics::Color selectedBackgroundColor = graphics::Color::fromWhite(0.85);
const graphics::Color detailColor = graphics::Color::fromWhite(0.5);
const graphics::Color chevronColor = graphics::Color::fromWhite(0.78);
const graphics::Color deleteColor{1, 0.23, 0.19, 1};
// Width and height of the round editing button; half of it, 11, is the corner radius that turns
// the square into a circle.
constexpr double editingControlSide = 22;
constexpr double imageTextGap = 15;

graphics::StrokeStyle accessoryLine(double width) {
    graphics::StrokeStyle style;
    style.width = width;
    style.cap = graphics::LineCap::round;
    style.join = graphics::LineJoin::round;
    return style;
}

// Strokes are placed around the middle of the box, so its size only moves the mark and does not
// scale it. With the middle at (100, 22) the chevron runs from (97, 15) through (104, 22) to (97,
// 29). The chevron keeps its fixed grey, while the other marks take the tint.
void drawAccessory(graphics::Canvas& canvas, TableViewCellAccessoryType type, const Rect& box,
                   const graphics::Color& tint) {
    const double x = box.midX();
    const double y = box.midY();
    graphics::Path path;
    switch (type) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        path.moveTo({x - 3, y - 7});
        path.lineTo({x + 4, y});
        path.lineTo({x - 3, y + 7});
        canvas.stroke(path, chevronColor, accessoryLine(2.5));
        return;
    case TableViewCellAccessoryType::Checkmark:
        path.moveTo({x - 7, y});
        path.lineTo({x - 2, y + 5});
        path.lineTo({x + 7, y - 6});
        canvas.stroke(path, tint, accessoryLine(2.5));
        return;
    case TableViewCellAccessoryType::DetailButton:
    case TableViewCellAccessoryType::DetailDisclosureButton:
        canvas.stroke(graphics::Path::ellipse({x - 10, y - 10, 20, 20}), tint, accessoryLine(1.5));
        // The bar spans y - 2 to y + 5 and the dot y - 7 to y - 4, which leaves a gap of 2 between
        // them and keeps both inside the circle of radius 10.
        canvas.fillRect({x - 1, y - 2, 2, 7}, tint);
        canvas.fill(graphics::Path::ellipse({x - 1.5, y - 7, 3, 3}), tint);
        return;
    case TableViewCellAccessoryType::None:
        return;
    }
}

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(graphics::colors::white);
}

// Looked up at each call, so it follows the cell as it moves in and out of a table. Only a direct
// parent counts: the result is null when the cell has no superview or sits inside some other view.
std::shared_ptr<TableView> TableViewCell::table() const {
    return std::dynamic_pointer_cast<TableView>(superview());
}

// Parts made on first use

const std::shared_ptr<View>& TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(contentFrame());
        // The content view may be made after the backgrounds, so it goes above the topmost one in
        // place: the selected background if it is attached, else the custom one. With neither
        // attached it goes to the bottom, below whatever else the cell already holds.
        const std::shared_ptr<View>& below =
            selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this
                ? selectedBackgroundView_
                : backgroundView_;
        if (below && below->superview().get() == this) {
            insertSubviewAbove(contentView_, below);
        } else {
            insertSubview(contentView_, 0);
        }
    }
    return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextAlignment(TextAlignment::right);
        }
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Null in the default style, which has no second label, so callers must check the result before
// using it.
std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) {
        return nullptr;
    }
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        const bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailTextLabel_->setFont(graphics::Font::systemFont(subtitle ? 12 : Label::defaultFontSize));
        detailTextLabel_->setTextColor(style_ == TableViewCellStyle::Value2 ? graphics::colors::black
                                                                            : detailColor);
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextAlignment(TextAlignment::right);
        }
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // At the bottom of the content view, so that labels made earlier stay in front of the
        // image.
        contentView()->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    noteDisplayChange();
    // The old view is removed only while it is still in this cell; if it has been moved to another
    // parent since, it stays there.
    if (backgroundView_ && backgroundView_->superview().get() == this) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    noteDisplayChange();
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    // Puts the new view in place at once if the cell is selected or highlighted; otherwise it
    // waits, detached, until then. After a null view, the default grey one is made the next time a
    // background is due.
    updateSelectedBackground();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    noteDisplayChange();
    accessoryType_ = type;
    setNeedsLayout();
}

// A view takes precedence over the accessory type, in layout as in drawing; setting null brings
// the drawn accessory back. The view keeps the size of its own frame, so it needs one before
// layout.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    noteDisplayChange();
    if (accessoryView_ && accessoryView_->superview().get() == this) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

// States

void TableViewCell::setSelected(bool selected, bool) {
    noteDisplayChange();
    selected_ = selected;
    updateSelectedBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    noteDisplayChange();
    highlighted_ = highlighted;
    updateSelectedBackground();
}

// Derives the look from both flags together, so ending a highlight on a selected cell leaves the
// background in place. The selection style none suppresses the background and the highlighted
// labels, but the flags themselves are kept.
void TableViewCell::updateSelectedBackground() {
    const bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    for (const auto& label : {textLabel_, detailTextLabel_}) {
        if (label) {
            label->setHighlighted(shown);
        }
    }
    if (!shown) {
        // Detached but still held, so the same view, custom or default, comes back at the next
        // selection.
        if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) {
            selectedBackgroundView_->removeFromSuperview();
        }
        return;
    }
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = std::make_shared<View>();
        selectedBackgroundView_->setBackgroundColor(selectedBackgroundColor);
    }
    selectedBackgroundView_->setFrame(bounds());
    if (backgroundView_ && backgroundView_->superview().get() == this) {
        insertSubviewAbove(selectedBackgroundView_, backgroundView_);
    } else {
        insertSubview(selectedBackgroundView_, 0);
    }
}

void TableViewCell::setEditing(bool editing, bool) {
    noteDisplayChange();
    // Leaving early also means that turning editing off on a cell that is not editing keeps an
    // open delete confirmation, such as one shown outside editing mode.
    if (editing_ == editing) {
        return;
    }
    editing_ = editing;
    if (!editing) {
        hideDeleteConfirmation();
    }
    setNeedsLayout();
}

// Makes or drops the button to match the flag; a repeated call with the same value changes
// nothing.
void TableViewCell::showEditingControl(bool shown) {
    if (!shown) {
        if (editingControl_) {
            editingControl_->removeFromSuperview();
            editingControl_.reset();
        }
        return;
    }
    if (editingControl_) {
        return;
    }
    editingControl_ = std::make_shared<Button>();
    editingControl_->setBackgroundColor(deleteColor);
    editingControl_->layer().setCornerRadius(editingControlSide / 2);
    editingControl_->setTitle("\u2212", controlState::Normal);
    // The action captures nothing and finds the cell through the button's superview, so the button
    // holds no reference back to its owner. This works only while the button is a direct subview
    // of the cell.
    editingControl_->addAction(controlEvent::TouchUpInside, [](Control& sender) {
        if (const auto cell = std::dynamic_pointer_cast<TableViewCell>(sender.superview())) {
            if (const auto owner = cell->table()) {
                owner->editingControlTapped(*cell);
            }
        }
    });
    addSubview(editingControl_);
}

// A second call keeps the button and only replaces its title. The existence of the button is what
// marks the confirmation as open for contentFrame, which is why hiding resets the pointer as well
// as removing the view.
void TableViewCell::showDeleteConfirmation(const std::string& title) {
    if (!deleteButton_) {
        deleteButton_ = std::make_shared<Button>();
        deleteButton_->setBackgroundColor(deleteColor);
        deleteButton_->addAction(controlEvent::TouchUpInside, [](Control& sender) {
            if (const auto cell = std::dynamic_pointer_cast<TableViewCell>(sender.superview())) {
                if (const auto owner = cell->table()) {
                    owner->deleteConfirmed(*cell);
                }
            }
        });
    }
    deleteButton_->setTitle(title, controlState::Normal);
    addSubview(deleteButton_);
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
    if (deleteButton_) {
        deleteButton_->removeFromSuperview();
        deleteButton_.reset();
        setNeedsLayout();
    }
}

// Clears only the passing states. Texts, image, accessory and editing state stay as the last row
// left them, so whoever reuses the cell has to set them again.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation();
}

// Layout and drawing

Rect TableViewCell::contentFrame() const {
    const Rect box = bounds();
    double left = box.minX();
    double right = box.maxX();
    // Both are checked because the button follows the flag only at the next layout: just after
    // editing ends it still exists, and just after editing starts it may not.
    if (editing_ && editingControl_) {
        left += editingControlWidth;
    }
    // Only one thing takes room on the right: the delete button first, then the accessory view,
    // then the drawn accessory.
    if (deleteButton_) {
        right -= deleteConfirmationWidth;
    } else if (showsAccessory() && accessoryView_) {
        // Matches the place layoutSubviews gives the view, one margin in from the right edge, so
        // the content ends exactly where the view begins.
        right -= accessoryView_->frame().width() + horizontalMargin;
    } else if (showsAccessory() && accessoryType_ != TableViewCellAccessoryType::None) {
        right -= accessoryWidth;
    }
    return {left, box.minY(), std::max(0.0, right - left), box.height()};
}

// Uses contentView_ directly and reads its bounds, so the content view must exist and have its
// final frame before the call.
void TableViewCell::layoutContent() {
    const Rect content = contentView_->bounds();
    double textLeft = horizontalMargin;
    if (imageView_ && imageView_->image()) {
        Size size = imageView_->image()->size();
        // Images are only ever scaled down, in proportion: one of 60 by 80 in a content height of
        // 40 becomes 30 by 40, while a smaller one keeps its size.
        if (size.height > content.height()) {
            size = {size.width * content.height() / size.height, content.height()};
        }
        imageView_->setFrame({horizontalMargin, content.midY() - size.height / 2, size.width, size.height});
        textLeft += size.width + imageTextGap;
    } else if (imageView_) {
        imageView_->setFrame({});
    }
    // Keeps a margin on the right too, and stops at 0 when the image and margins use up a narrow
    // cell.
    const double textWidth = std::max(0.0, content.width() - textLeft - horizontalMargin);
    const Size text = textLabel_ ? textLabel_->sizeThatFits({textWidth, 0}) : Size{};
    const Size detail = detailTextLabel_ ? detailTextLabel_->sizeThatFits({textWidth, 0}) : Size{};
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_) {
            textLabel_->setFrame({textLeft, 0, textWidth, content.height()});
        }
        break;
    case TableViewCellStyle::Subtitle: {
        // Centres both labels as one block. With a content height of 44, a text 20 high and a
        // detail 15 high, top is 4.5 and the detail starts at 24.5. A label that was not made
        // counts as empty, so the other is centred alone.
        const double top = content.midY() - (text.height + detail.height) / 2;
        if (textLabel_) {
            textLabel_->setFrame({textLeft, top, textWidth, text.height});
        }
        if (detailTextLabel_) {
            detailTextLabel_->setFrame({textLeft, top + text.height, textWidth, detail.height});
        }
        break;
    }
    case TableViewCellStyle::Value1: {
        // The detail gets its width first and the text what remains: of 200, a detail 80 wide
        // leaves 120, and one 250 wide is cut to 200 and leaves the text nothing.
        const double detailWidth = std::min(detail.width, textWidth);
        if (detailTextLabel_) {
            detailTextLabel_->setFrame(
                {textLeft + textWidth - detailWidth, 0, detailWidth, content.height()});
        }
        if (textLabel_) {
            textLabel_->setFrame({textLeft, 0, std::max(0.0, textWidth - detailWidth), content.height()});
        }
        break;
    }
    case TableViewCellStyle::Value2: {
        // The title column is 30 percent of the width, followed by a gap of 6: of 200, the title
        // takes 60 and the detail the 134 from 66 on. The title is aligned right, so it ends at
        // the gap.
        const double titleWidth = textWidth * 0.3;
        if (textLabel_) {
            textLabel_->setFrame({textLeft, 0, titleWidth, content.height()});
        }
        if (detailTextLabel_) {
            detailTextLabel_->setFrame(
                {textLeft + titleWidth + 6, 0, std::max(0.0, textWidth - titleWidth - 6), content.height()});
        }
        break;
    }
    }
}

void TableViewCell::layoutSubviews() {
    // Must come before contentFrame is asked for, since the indent for editing depends on whether
    // the button exists.
    showEditingControl(editing_);
    const Rect box = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(box);
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(box);
    }
    if (editingControl_) {
        editingControl_->setFrame({box.minX() + (editingControlWidth - editingControlSide) / 2,
                                   box.midY() - editingControlSide / 2, editingControlSide,
                                   editingControlSide});
    }
    if (deleteButton_) {
        deleteButton_->setFrame(
            {box.maxX() - deleteConfirmationWidth, box.minY(), deleteConfirmationWidth, box.height()});
    }
    if (accessoryView_) {
        accessoryView_->setHidden(!showsAccessory());
        const Size size = accessoryView_->frame().size;
        accessoryView_->setFrame({box.maxX() - horizontalMargin - size.width, box.midY() - size.height / 2,
                                  size.width, size.height});
    }
    // Goes through the accessor so that a cell whose content was not yet touched gets its content
    // view here, before layoutContent relies on it.
    contentView()->setFrame(contentFrame());
    layoutContent();
}

void TableViewCell::draw(graphics::Canvas& canvas) const {
    const Rect box = bounds();
    // Painted on the cell itself rather than by a subview, in the strip at the right edge that
    // contentFrame keeps free. A touch on the mark is therefore a touch on the cell.
    if (showsAccessory() && !accessoryView_) {
        drawAccessory(canvas, accessoryType_,
                      {box.maxX() - accessoryWidth, box.minY(), accessoryWidth, box.height()}, tintColor());
    }
    if (separatorColor_) {
        // The insets shorten the line from both ends: in a cell 320 wide with 15 on the left and 0
        // on the right, it starts at 15 and is 305 long. Insets wider than the cell give a length
        // of 0.
        const double left = box.minX() + separatorInset_.left;
        canvas.fillRect(
            {left, box.maxY() - 0.5, std::max(0.0, box.maxX() - separatorInset_.right - left), 0.5},
            *separatorColor_);
    }
}

// Touches

std::shared_ptr<View> TableViewCell::hitTest(graphics::Point point) {
    auto hit = View::hitTest(point);
    if (!hit) {
        return nullptr;
    }
    // Controls, scrolling views and views with recognisers of their own inside the cell take
    // their own touches; plain views pass them on to the cell, as they would up the platform's
    // responder chain.
    for (const View* view = hit.get(); view && view != this; view = view->superview().get()) {
        // The walk has to stop below the cell, because the table that holds it is itself a
        // scrolling view and would match for every touch.
        if (dynamic_cast<const Control*>(view) || dynamic_cast<const ScrollView*>(view) ||
            !view->gestureRecognizers().empty()) {
            // Returns the view that was hit, not the ancestor that matched, so a plain view inside
            // a control still receives the touch itself.
            return hit;
        }
    }
    // Needs the cell to be owned by a shared pointer, as cells made with make_shared are.
    return shared_from_this();
}

void TableViewCell::touchesBegan(const TouchSet&) {
    if (const auto owner = table()) {
        owner->cellTouchedDown(*this, true);
    }
}

void TableViewCell::touchesEnded(const TouchSet& touches) {
    const auto owner = table();
    if (!owner) {
        return;
    }
    // The press ends before the tap is reported, and it ends as well when the finger was lifted
    // outside the cell.
    owner->cellTouchedDown(*this, false);
    // Only the first touch is checked; lifting it outside the cell gives up the tap.
    if (!touches.empty() && pointInside(touches.front()->locationIn(this))) {
        owner->cellTapped(*this);
    }
}

// Ends the press as touchesEnded does, but reports no tap.
void TableViewCell::touchesCancelled(const TouchSet&) {
    if (const auto owner = table()) {
        owner->cellTouchedDown(*this, false);
    }
}

} // namespace platform::ui
