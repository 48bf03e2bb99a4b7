#pragma once

#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/PinchGestureRecognizer.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>

namespace platform::ui {

class ScrollView;

enum class ScrollViewContentInsetAdjustment {
    // A scroll view that scrolls vertically keeps its content clear of the bars above and
    // below it that cover it (a navigation bar, a tab bar), as the containers give their
    // screens.
    automatic,
    // Only the content inset counts.
    never,
};

// What a scroll view tells about its scrolling; every call is optional.
class ScrollViewDelegate {
public:
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The view that zooming scales; without one the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, const std::shared_ptr<View>& /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, const std::shared_ptr<View>& /*view*/,
                                         double /*scale*/) {}

protected:
    ~ScrollViewDelegate() = default;
};

// A window onto content larger than itself. The content offset is the bounds' origin, so
// subviews placed in content coordinates move as it changes.
//
// Dragging is driven through beginDragging / dragBy / endDragging, which the view's own pan
// gesture recogniser calls (it is installed when the view enters a superview). The content follows the finger
// one to one, past the edges too when the view bounces; after lift-off it settles (on a page boundary when
// paging) after settleDuration on the run loop's clock, then tells didEndDecelerating.
class ScrollView : public View {
public:
    static constexpr double settleDuration = 0.3;
    static constexpr double animatedScrollDuration = 0.3;

    // Scroll views clip their content to their bounds, as the platform's do.
    ScrollView();
    explicit ScrollView(const graphics::Rect& frame);

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const graphics::Size& contentSize() const { return contentSize_; }
    void setContentSize(const graphics::Size& size);
    graphics::Point contentOffset() const { return bounds().origin; }
    // Applies the offset at once and tells didScroll; an animated change also tells
    // didEndScrollingAnimation after animatedScrollDuration.
    void setContentOffset(graphics::Point offset, bool animated = false);
    const graphics::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const graphics::EdgeInsets& inset) {
        contentInset_ = inset;
        noteDisplayChange();
    }
    ScrollViewContentInsetAdjustment contentInsetAdjustmentBehavior() const { return insetAdjustment_; }
    void setContentInsetAdjustmentBehavior(ScrollViewContentInsetAdjustment adjustment);
    // The content inset and, under the automatic rule, the heights of the bars that cover the
    // view's top and bottom edges.
    graphics::EdgeInsets adjustedContentInset() const;
    // The range the offset settles in: from minus the adjusted top-left inset to the far edge
    // of the content plus its adjusted inset, never below the minimum.
    graphics::Point minimumContentOffset() const;
    graphics::Point maximumContentOffset() const;
    graphics::Point clampedContentOffset(graphics::Point offset) const;
    // Scrolls the least that shows the rectangle (in content coordinates).
    void scrollRectToVisible(const graphics::Rect& rect, bool animated);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) {
        pagingEnabled_ = enabled;
        noteDisplayChange();
    }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) {
        bounces_ = bounces;
        noteDisplayChange();
    }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isDirectionalLockEnabled() const { return directionalLockEnabled_; }
    void setDirectionalLockEnabled(bool enabled) {
        directionalLockEnabled_ = enabled;
        noteDisplayChange();
    }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) {
        showsHorizontalIndicator_ = shows;
        noteDisplayChange();
    }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) {
        showsVerticalIndicator_ = shows;
        noteDisplayChange();
    }

    // Zooming scales the delegate's zooming view about its origin: its frame becomes its
    // unzoomed size times the scale, and the content size follows. A scroll view whose limits
    // allow zooming takes pinches: a whole pinch is one zoom gesture, begin, steps and end.
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoomScale_; }
    // Without the begin and end reports of a gesture.
    void setZoomScale(double scale);
    // A whole zoom gesture to the scale (kept within the limits): begin, one step, end.
    void zoom(double scale);

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // A drag from where the content is now; a drag stops any settling in progress. The
    // translation is the finger's movement since beginDragging, the velocity in points per
    // second at lift-off. Ignored while scrolling is disabled.
    void beginDragging();
    void dragBy(graphics::Point translation);
    void endDragging(graphics::Point velocity);
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer();

    void didMoveToSuperview() override;
    // Content resting at the top stays just below a top bar whose inset has changed.
    void layoutSubviews() override;

protected:
    // Whether the bars' insets apply whatever the content's height; tables scroll vertically
    // even when their rows fit.
    virtual bool takesBarInsetsWhateverItsContent() const { return false; }
    // The heights of the bars covering the top and bottom edges, under the automatic rule.
    graphics::EdgeInsets barInsets() const;

private:
    // Moves the content without touching a settle in progress.
    void applyContentOffset(graphics::Point offset);
    double clampedZoomScale(double scale) const;
    graphics::Point settlingTarget(graphics::Point velocity) const;
    double pagedTarget(double offset, double velocity, double startOffset, double pageLength) const;
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    void finishSettling(std::uint64_t generation, graphics::Point target);
    void panned(PanGestureRecognizer& pan);
    // Made once the scroll view is in a superview and its limits allow zooming, and kept.
    void updatePinchGesture();
    void pinched(PinchGestureRecognizer& pinch);

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    // The zoom scale when the pinch under way began.
    double pinchStartZoomScale_ = 1;
    graphics::Size contentSize_;
    graphics::EdgeInsets contentInset_;
    ScrollViewContentInsetAdjustment insetAdjustment_ = ScrollViewContentInsetAdjustment::automatic;
    // The adjusted top inset at the last layout.
    double laidOutTopInset_ = 0;
    bool pagingEnabled_ = false;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool directionalLockEnabled_ = false;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    graphics::Point dragStartOffset_;
    // Each drag or programmatic scroll starts a new generation, so that a settle scheduled
    // earlier finds itself stale and does nothing.
    std::uint64_t scrollGeneration_ = 0;
};

} // namespace platform::ui
