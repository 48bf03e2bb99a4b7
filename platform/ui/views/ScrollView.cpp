/*
 * Scrolls and zooms by moving the bounds' origin. Drags, settles and programmatic scrolls end in
 * applyContentOffset, which shifts the bounds, asks for layout and tells the delegate. A drag runs
 * begin, move, end; the end picks a resting offset and posts its arrival to the main run loop, so
 * the content stays where the finger left it until then. A shared generation counter marks such
 * posted work stale once a newer drag or scroll starts. The offset's range comes from the content
 * size, the content inset and the bars found over the view, worked out afresh on each call.
 */
#include "platform/ui/views/ScrollView.h"

#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Point;
using graphics::Rect;

namespace {

// A finger slower than this at lift-off leaves a paging view on the nearest page.
constexpr double pagingFlickSpeed = 100;
// How far free content glides per point-per-second of lift-off speed, as the platform's
// normal deceleration rate gives.
constexpr double glidePerSpeed = 0.5;

} // namespace

ScrollView::ScrollView() {
    setClipsToBounds(true);
}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

// The offset is left as it is, even if the content shrinks; setZoomScale clamps it itself
// afterwards. Layout is asked for because the content's height can decide whether the bars' insets
// apply, and layoutSubviews acts on that.
void ScrollView::setContentSize(const graphics::Size& size) {
    noteDisplayChange();
    if (contentSize_ == size) {
        return;
    }
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInsetAdjustmentBehavior(ScrollViewContentInsetAdjustment adjustment) {
    insetAdjustment_ = adjustment;
    noteDisplayChange();
    setNeedsLayout();
}

// Measures with the plain content inset, since adjustedContentInset calls this method and would
// recurse. Without a window there are no common coordinates to compare in, so the insets are zero.
graphics::EdgeInsets ScrollView::barInsets() const {
    graphics::EdgeInsets insets;
    const bool scrollsByContent =
        contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
    if (insetAdjustment_ == ScrollViewContentInsetAdjustment::never ||
        !(scrollsByContent || takesBarInsetsWhateverItsContent()) || !window()) {
        return insets;
    }
    const Rect shown = convertRectTo(bounds(), nullptr);
    const double middle = shown.midY();
    // Bars are looked for among the direct subviews of each ancestor. One that contains this view
    // is skipped, as it does not lie over it.
    for (auto ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        for (const auto& bar : ancestor->subviews()) {
            if (!bar->coversScrollingContent() || bar->isHidden() || bar->alpha() <= 0 ||
                isDescendantOf(*bar)) {
                continue;
            }
            const Rect covering = bar->convertRectTo(bar->bounds(), nullptr);
            if (!covering.intersects(shown)) {
                continue;
            }
            // The side is chosen by the bar's middle. With the view at 0 to 800, a bar at 0 to 64
            // gives a top inset of 64 and one at 750 to 800 a bottom inset of 50; of several on
            // one side the deepest counts.
            if (covering.midY() < middle) {
                insets.top = std::max(insets.top, covering.maxY() - shown.minY());
            } else {
                insets.bottom = std::max(insets.bottom, shown.maxY() - covering.minY());
            }
        }
    }
    return insets;
}

graphics::EdgeInsets ScrollView::adjustedContentInset() const {
    const auto bars = barInsets();
    return {contentInset_.top + bars.top, contentInset_.left, contentInset_.bottom + bars.bottom,
            contentInset_.right};
}

void ScrollView::layoutSubviews() {
    const double top = adjustedContentInset().top;
    // Content counts as resting at the top when its offset is exactly minus the inset of the last
    // layout. If the inset goes from 0 to 64, an offset of 0 becomes -64, while an offset of 100
    // stays. applyContentOffset is used so that the generation does not change.
    if (top != laidOutTopInset_ && contentOffset().y == -laidOutTopInset_ && !dragging_) {
        applyContentOffset({contentOffset().x, -top});
    }
    laidOutTopInset_ = top;
}

Point ScrollView::minimumContentOffset() const {
    const auto inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

// With content 1000 high, bounds 600 and a bottom inset of 50, the maximum y is 450. Content that
// fits would give a value below the minimum, so the minimum replaces it; std::clamp needs its
// bounds in that order.
Point ScrollView::maximumContentOffset() const {
    const auto inset = adjustedContentInset();
    const Point minimum{-inset.left, -inset.top};
    return {std::max(minimum.x, contentSize_.width + inset.right - bounds().width()),
            std::max(minimum.y, contentSize_.height + inset.bottom - bounds().height())};
}

Point ScrollView::clampedContentOffset(Point offset) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

bool ScrollView::scrollsHorizontally() const {
    return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::scrollsVertically() const {
    const auto inset = adjustedContentInset();
    return contentSize_.height + inset.top + inset.bottom > bounds().height();
}

// The offset is taken unclamped, so callers that want it in range clamp first. Even an unchanged
// offset starts a new generation and so drops a pending settle.
void ScrollView::setContentOffset(Point offset, bool animated) {
    noteDisplayChange();
    // Holds the view while the delegate runs, as the delegate may let go of the last other
    // reference.
    const auto self = shared_from_this();
    const std::uint64_t generation = ++scrollGeneration_;
    decelerating_ = false;
    applyContentOffset(offset);
    if (animated) {
        // The generation was taken before didScroll went out, so if the delegate scrolls again
        // from there, this end report is dropped. The weak pointer lets the view die before the
        // timer fires.
        RunLoop::main().postAfter(animatedScrollDuration, [weak = platform::weakFrom(*this), generation] {
            const auto scrollView = weak.lock();
            if (!scrollView || scrollView->scrollGeneration_ != generation) {
                return;
            }
            if (const auto listener = scrollView->delegate()) {
                listener->scrollViewDidEndScrollingAnimation(*scrollView);
            }
        });
    }
}

// An unchanged offset is not reported. The bounds are set first, so a listener reading
// contentOffset in didScroll gets the new value.
void ScrollView::applyContentOffset(Point offset) {
    if (offset == contentOffset()) {
        return;
    }
    setBounds({offset, bounds().size});
    setNeedsLayout();
    if (const auto listener = delegate()) {
        listener->scrollViewDidScroll(*this);
    }
}

// The far edges are handled first and the near ones last, so a rectangle larger than the view
// shows its top left. With 600 high bounds at 0 and bars of 64 and 50, a rectangle from 580 to 620
// moves the offset by 70, as 550 is the last uncovered position.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    // What the bars cover is not shown.
    const auto inset = barInsets();
    const Rect visible = bounds().inset({inset.top, 0, inset.bottom, 0});
    if (rect.maxX() > visible.maxX()) {
        offset.x += rect.maxX() - visible.maxX();
    }
    if (rect.minX() < offset.x) {
        offset.x = rect.minX();
    }
    if (rect.maxY() > visible.maxY()) {
        offset.y += rect.maxY() - visible.maxY();
    }
    if (rect.minY() < offset.y + inset.top) {
        offset.y = rect.minY() - inset.top;
    }
    setContentOffset(clampedContentOffset(offset), animated);
}

// Dragging

void ScrollView::setScrollEnabled(bool enabled) {
    noteDisplayChange();
    scrollEnabled_ = enabled;
    if (pan_) {
        pan_->setEnabled(enabled);
    }
}

// Made on first use and not in the constructor, because the target needs a shared pointer to this
// view, which does not exist during construction. An earlier setScrollEnabled is applied here.
const std::shared_ptr<PanGestureRecognizer>& ScrollView::panGestureRecognizer() {
    if (!pan_) {
        pan_ = std::make_shared<PanGestureRecognizer>();
        pan_->setEnabled(scrollEnabled_);
        pan_->addTarget(platform::sharedFrom(*this), &ScrollView::panned);
        addGestureRecognizer(pan_);
    }
    return pan_;
}

void ScrollView::didMoveToSuperview() {
    if (superview()) {
        panGestureRecognizer();
        updatePinchGesture();
    }
}

void ScrollView::panned(PanGestureRecognizer& pan) {
    // Read in the window's coordinates: the view's own move with the content.
    switch (pan.state()) {
    case GestureState::Began:
        beginDragging();
        dragBy(pan.translationIn(nullptr));
        break;
    case GestureState::Changed:
        dragBy(pan.translationIn(nullptr));
        break;
    case GestureState::Ended:
        dragBy(pan.translationIn(nullptr));
        endDragging(pan.velocityIn(nullptr));
        break;
    // With no speed the content still settles, back into range or onto the nearest page.
    case GestureState::Cancelled:
        endDragging({0, 0});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging() {
    if (!scrollEnabled_) {
        return;
    }
    const auto self = shared_from_this();
    // Makes a pending settle or animation end report stale.
    ++scrollGeneration_;
    decelerating_ = false;
    dragging_ = true;
    dragStartOffset_ = contentOffset();
    if (const auto listener = delegate()) {
        listener->scrollViewWillBeginDragging(*this);
    }
}

// The translation counts from the start of the drag, so it is applied to the start offset and not
// to the current one: from 100, moves of -30 and then -50 give 130 and then 150. An axis whose
// content fits keeps its start offset.
void ScrollView::dragBy(Point translation) {
    if (!dragging_) {
        return;
    }
    Point offset = dragStartOffset_;
    if (scrollsHorizontally()) {
        offset.x -= translation.x;
    }
    if (scrollsVertically()) {
        offset.y -= translation.y;
    }
    applyContentOffset(bounces_ ? offset : clampedContentOffset(offset));
}

void ScrollView::endDragging(Point velocity) {
    if (!dragging_) {
        return;
    }
    const auto self = shared_from_this();
    dragging_ = false;
    const Point target = settlingTarget(velocity);
    // True also for a drag left past the edge at no speed, since the target is clamped: an offset
    // of 500 with a maximum of 450 goes back to 450.
    const bool willDecelerate = target != contentOffset();
    if (const auto listener = delegate()) {
        listener->scrollViewDidEndDragging(*this, willDecelerate);
    }
    // The delegate may have begun a new drag during the call above; that drag then owns the
    // content.
    if (!willDecelerate || dragging_) {
        return;
    }
    decelerating_ = true;
    if (const auto listener = delegate()) {
        listener->scrollViewWillBeginDecelerating(*this);
    }
    const std::uint64_t generation = scrollGeneration_;
    RunLoop::main().postAfter(settleDuration, [weak = platform::weakFrom(*this), generation, target] {
        if (const auto scrollView = weak.lock()) {
            scrollView->finishSettling(generation, target);
        }
    });
}

Point ScrollView::settlingTarget(Point velocity) const {
    const Point offset = contentOffset();
    // The content moves against the finger.
    const Point contentVelocity{scrollsHorizontally() ? -velocity.x : 0,
                                scrollsVertically() ? -velocity.y : 0};
    if (pagingEnabled_) {
        return clampedContentOffset(
            {pagedTarget(offset.x, contentVelocity.x, dragStartOffset_.x, bounds().width()),
             pagedTarget(offset.y, contentVelocity.y, dragStartOffset_.y, bounds().height())});
    }
    // An offset of 100 with the finger moving at -400 gives 100 + 400 * 0.5 = 300, before
    // clamping.
    return clampedContentOffset(
        {offset.x + contentVelocity.x * glidePerSpeed, offset.y + contentVelocity.y * glidePerSpeed});
}

// For pages of 320, an offset of 400 is page 1.25: a slow lift-off rests on page 1, a forward
// flick on 2, a backward one on 1. Floor plus one, unlike ceil, also moves on from an exact page
// boundary. A view with no length has no pages and keeps its offset.
double ScrollView::pagedTarget(double offset, double velocity, double startOffset, double pageLength) const {
    if (pageLength <= 0) {
        return offset;
    }
    const double page = offset / pageLength;
    double target = std::round(page);
    if (velocity > pagingFlickSpeed) {
        target = std::floor(page) + 1;
    } else if (velocity < -pagingFlickSpeed) {
        target = std::ceil(page) - 1;
    }
    // One drag turns at most one page, however hard the flick.
    const double startPage = std::round(startOffset / pageLength);
    // With a start on page 0, the forward flick's page 2 becomes 1, so the result is 320.
    return std::clamp(target, startPage - 1, startPage + 1) * pageLength;
}

void ScrollView::finishSettling(std::uint64_t generation, Point target) {
    if (generation != scrollGeneration_) {
        return;
    }
    const auto self = shared_from_this();
    decelerating_ = false;
    applyContentOffset(target);
    if (const auto listener = delegate()) {
        listener->scrollViewDidEndDecelerating(*this);
    }
}

void ScrollView::setMinimumZoomScale(double scale) {
    minimumZoomScale_ = scale;
    updatePinchGesture();
}

void ScrollView::setMaximumZoomScale(double scale) {
    maximumZoomScale_ = scale;
    updatePinchGesture();
}

// Waits for a superview, and is called again on entering one. Equal limits, as by default, allow
// no zooming; an existing recogniser is then disabled and not removed.
void ScrollView::updatePinchGesture() {
    if (!superview()) {
        return;
    }
    const bool zooms = maximumZoomScale_ > minimumZoomScale_;
    if (pinch_) {
        pinch_->setEnabled(zooms);
    } else if (zooms) {
        pinch_ = std::make_shared<PinchGestureRecognizer>();
        pinch_->addTarget(platform::sharedFrom(*this), &ScrollView::pinched);
        addGestureRecognizer(pinch_);
    }
}

void ScrollView::pinched(PinchGestureRecognizer& pinch) {
    const auto listener = delegate();
    const auto zoomed = listener ? listener->viewForZoomingInScrollView(*this) : nullptr;
    if (zoomed == nullptr) {
        return;
    }
    switch (pinch.state()) {
    case GestureState::Began:
        pinchStartZoomScale_ = zoomScale_;
        listener->scrollViewWillBeginZooming(*this, zoomed);
        // The pinch's scale is relative to its start, so it multiplies the scale kept from Began:
        // 2 pinched by 1.5 gives 3, however many steps lie between.
        setZoomScale(pinchStartZoomScale_ * pinch.scale());
        break;
    case GestureState::Changed:
        setZoomScale(pinchStartZoomScale_ * pinch.scale());
        break;
    case GestureState::Ended:
    case GestureState::Cancelled:
        listener->scrollViewDidEndZooming(*this, zoomed, zoomScale_);
        break;
    default:
        break;
    }
}

double ScrollView::clampedZoomScale(double scale) const {
    // A maximum below the minimum counts as the minimum, which keeps the range valid for
    // std::clamp.
    return std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
}

void ScrollView::setZoomScale(double scale) {
    const auto listener = delegate();
    const auto zoomed = listener ? listener->viewForZoomingInScrollView(*this) : nullptr;
    if (zoomed == nullptr) {
        return;
    }
    const double newScale = clampedZoomScale(scale);
    const auto frame = zoomed->frame();
    // The unzoomed size is recovered from the current frame, so the old scale must still be in
    // zoomScale_ here. A width of 200 at scale 2 is 100 unzoomed and becomes 300 at scale 3.
    const graphics::Size unzoomed{frame.size.width / zoomScale_, frame.size.height / zoomScale_};
    zoomScale_ = newScale;
    zoomed->setFrame({frame.origin, {unzoomed.width * newScale, unzoomed.height * newScale}});
    // The content size goes first, because the range that the offset is clamped to depends on it.
    // Setting the offset also ends a settle in progress.
    setContentSize(zoomed->frame().size);
    setContentOffset(clampedContentOffset(contentOffset()));
    listener->scrollViewDidZoom(*this);
}

void ScrollView::zoom(double scale) {
    const auto listener = delegate();
    const auto zoomed = listener ? listener->viewForZoomingInScrollView(*this) : nullptr;
    if (zoomed == nullptr) {
        return;
    }
    listener->scrollViewWillBeginZooming(*this, zoomed);
    setZoomScale(scale);
    // Reports the scale reached after clamping, which may differ from the one asked for.
    listener->scrollViewDidEndZooming(*this, zoomed, zoomScale_);
}

} // namespace platform::ui
