/*
 * Keeps a row of titles and the index of the selected one, turns a lift-off into a selection, and
 * draws the row. The selection is either noSegment or a valid index into the titles, and the
 * methods that change the list adjust it to keep that so. Segment widths are not stored: touch
 * handling and drawing each divide the current width by the number of segments, so both deal with
 * an empty list first.
 */
#include "platform/ui/views/SegmentedControl.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Rect;

namespace {

constexpr double cornerRadius = 4;
constexpr double titleFontSize = 13;
constexpr double titlePadding = 12;

graphics::TextStyle titleStyle() {
    graphics::TextStyle style;
    style.font = graphics::Font::systemFont(titleFontSize);
    style.alignment = graphics::TextAlignment::center;
    return style;
}

} // namespace

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {}

void SegmentedControl::insertSegment(std::string title, int index) {
    // A negative index inserts at the front.
    const auto position = static_cast<std::size_t>(std::clamp(index, 0, numberOfSegments()));
    titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(position), std::move(title));
    // The selection stays with its segment, not its position: with segment 1 selected, inserting
    // at 0 or 1 makes it 2, while inserting at 2 leaves it alone.
    if (selected_ != noSegment && static_cast<std::size_t>(selected_) >= position) {
        ++selected_;
    }
}

void SegmentedControl::removeSegment(int index) {
    if (!exists(index)) {
        return;
    }
    titles_.erase(titles_.begin() + index);
    // Removing the selected segment leaves none selected. Removing an earlier one moves the index
    // down: 2 becomes 1 when segment 0 goes.
    if (selected_ == index) {
        selected_ = noSegment;
    } else if (selected_ > index) {
        --selected_;
    }
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = noSegment;
}

std::string SegmentedControl::titleForSegment(int index) const {
    return exists(index) ? titles_[static_cast<std::size_t>(index)] : std::string();
}

void SegmentedControl::setTitle(std::string title, int index) {
    noteDisplayChange();
    if (exists(index)) {
        titles_[static_cast<std::size_t>(index)] = std::move(title);
    }
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    noteDisplayChange();
    selected_ = exists(index) ? index : noSegment;
}

void SegmentedControl::endTracking(const Touch& touch) {
    const graphics::Point point = touch.locationIn(this);
    // The empty check also guards the division and the clamp below, whose upper bound would
    // otherwise be -1.
    if (!pointInside(point) || titles_.empty()) {
        return;
    }
    const double width = bounds().width() / numberOfSegments();
    // With three segments in a width of 300, x = 150 gives 150 / 100, cut to 1. The clamp covers
    // rounding at the right edge, where the quotient could reach 3.
    const int tapped =
        std::clamp(static_cast<int>((point.x - bounds().minX()) / width), 0, numberOfSegments() - 1);
    if (tapped == selected_ && !momentary_) {
        return;
    }
    selected_ = momentary_ ? noSegment : tapped;
    sendActions(controlEvent::ValueChanged);
}

graphics::Size SegmentedControl::sizeThatFits(graphics::Size) const {
    double widest = 0;
    for (const auto& title : titles_) {
        widest = std::max(widest, graphics::TextLayout(title, titleStyle()).size().width);
    }
    // The widest title sets the width for all segments: at 40 wide, three segments need (40 + 24)
    // * 3 = 192.
    return {std::ceil((widest + 2 * titlePadding) * numberOfSegments()), standardHeight};
}

void SegmentedControl::draw(graphics::Canvas& canvas) const {
    // A stroke straddles its path, so the half-point inset leaves room for the outer half of the
    // outline.
    const Rect box = bounds().insetBy(0.5, 0.5);
    const graphics::Color tint = isEnabled() ? tintColor() : tintColor().withAlpha(0.4);
    const auto outline = graphics::Path::roundedRect(box, cornerRadius);
    if (titles_.empty()) {
        canvas.stroke(outline, tint);
        return;
    }
    const double width = box.width() / numberOfSegments();
    canvas.save();
    // Keeps the square-cornered fills inside the rounded outline. The clip is undone before the
    // outline is stroked, or it would cut away the stroke's outer half.
    canvas.clip(outline);
    for (int index = 0; index < numberOfSegments(); ++index) {
        const Rect segment{box.minX() + width * index, box.minY(), width, box.height()};
        const bool selected = index == selected_;
        if (selected) {
            canvas.fillRect(segment, tint);
        }
        // The divider sits on a segment's left edge, so the first segment has none.
        if (index > 0) {
            canvas.fillRect({segment.minX(), segment.minY(), 1, segment.height()}, tint);
        }
        const graphics::TextLayout title(titles_[static_cast<std::size_t>(index)], titleStyle(),
                                         segment.width());
        title.draw(canvas, {segment.minX(), segment.midY() - title.size().height / 2},
                   selected ? graphics::colors::white : tint);
    }
    canvas.restore();
    canvas.stroke(outline, tint);
}

} // namespace platform::ui
