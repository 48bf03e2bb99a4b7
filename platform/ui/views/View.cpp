/*
 * Implements a tree of rectangular views: geometry, parent and child links, deferred layout, hit
 * testing, gesture attachment and first responder. Parents own their subviews while children point
 * back weakly, so methods that detach or call hooks take strong references first. Geometry setters
 * store centre, bounds or transform, then push the derived frame to the layer. Changes that affect
 * layout set a flag on the view, and a single pass posted for the window at the root later walks
 * down the tree and clears it.
 */
#include "platform/ui/views/View.h"

#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/events/GestureRecognizer.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/SystemTint.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace {

constexpr double minimumHittableAlpha = 0.01;

// Held weakly, so being first responder doesn't keep a view alive; once the view is destroyed,
// lock() gives null and there is simply no responder.
std::weak_ptr<View>& currentFirstResponder() {
    struct Holder {
        std::weak_ptr<View> responder;
    };
    return ProcessState::current().member<Holder>().responder;
}

std::string formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

View::View(const Rect& frame) {
    setFrame(frame);
}

View::~View() = default;

// The pointer leads into a std::map node, so adding values under other keys leaves it valid.
// Setting the same key again changes the value it points to.
const std::any* View::associatedValue(const void* key) const {
    const auto found = associatedValues_.find(key);
    return found == associatedValues_.end() ? nullptr : &found->second;
}

void View::setAssociatedValue(const void* key, std::any value) {
    associatedValues_.insert_or_assign(key, std::move(value));
}

std::string View::description() const {
    const Rect box = frame();
    std::string text = Object::description();
    // Drops the last character of the base text so that the frame can be added before a new
    // closing bracket. The base text must not be empty.
    text.pop_back();
    return text + "; frame = (" + formatted(box.origin.x) + " " + formatted(box.origin.y) + "; " +
           formatted(box.width()) + " " + formatted(box.height()) + ")>";
}

// Geometry

Rect View::frame() const {
    // The box is built around the origin so that the transform acts about the view's centre, then
    // it is shifted into the superview. Bounds of 100 by 40 with centre (60, 30) and no transform
    // give (-50, -20, 100, 40), then (10, 10, 100, 40). The bounds origin plays no part, so
    // scrolling content leaves the frame alone.
    const Rect aroundCenter{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    return transform_.apply(aroundCenter).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    const Rect box = frame.standardized();
    center_ = box.center();
    setBoundsSize(box.size);
    // The layer gets the frame recomputed from centre, bounds and transform, not the argument. The
    // parameter hides the method's name, hence this->.
    layer_->setFrame(this->frame());
}

// The centre stays put, so a new size grows or shrinks the frame on both sides: with no transform,
// centre x 50 and width 100 going to 120, the left edge moves from 0 to -10.
void View::setBounds(const Rect& bounds) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    const Rect box = bounds.standardized();
    bounds_.origin = box.origin;
    setBoundsSize(box.size);
    layer_->setFrame(frame());
}

void View::setBoundsSize(Size size) {
    // Moving a view or changing only its bounds origin stops here and asks for no layout.
    if (bounds_.size == size) {
        return;
    }
    bounds_.size = size;
    setNeedsLayout();
}

void View::setCenter(const Point& center) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    center_ = center;
    layer_->setFrame(frame());
}

void View::setTransform(const AffineTransform& transform) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    transform_ = transform;
    layer_->setFrame(frame());
}

// Appearance

void View::setBackgroundColor(std::optional<graphics::Color> color) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    layer_->setBackgroundColor(color);
}

void View::setAlpha(double alpha) {
    noteDisplayChange();
    AnimationTracker::shared().noteChange(layer_);
    layer_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

void View::setHidden(bool hidden) {
    noteDisplayChange();
    layer_->setHidden(hidden);
}

graphics::Color View::tintColor() const {
    for (const View* view = this; view; view = view->superview_.lock().get()) {
        if (view->tintColor_) {
            return *view->tintColor_;
        }
    }
    return systemTintColor;
}

// Tags start at 0, so searching for 0 finds the first view that was never tagged, often this one.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return shared_from_this();
    }
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// The tree

std::shared_ptr<View> View::window() const {
    // Like superview(), the answer is a handle to the tree that may be changed.
    auto root = std::const_pointer_cast<View>(weak_from_this().lock());
    // No shared_ptr owns the view yet while its constructor runs. The constructor's setFrame
    // reaches this point through setNeedsLayout, and the null answer makes it schedule nothing.
    if (!root) {
        return nullptr;
    }
    while (auto parent = root->superview()) {
        root = parent;
    }
    return root->isWindow() ? root : nullptr;
}

// A view counts as its own descendant. insert relies on this to refuse adding a view to itself,
// and endEditing to include the view it is called on.
bool View::isDescendantOf(const View& view) const {
    for (const View* ancestor = this; ancestor; ancestor = ancestor->superview_.lock().get()) {
        if (ancestor == &view) {
            return true;
        }
    }
    return false;
}

// Answers subviews_.size() when the view isn't found. For insertion that means the top; code that
// erases at this index must know that the view is present.
std::size_t View::indexOf(const View* view) const {
    const auto found =
        std::find_if(subviews_.begin(), subviews_.end(),
                     [view](const std::shared_ptr<View>& subview) { return subview.get() == view; });
    return static_cast<std::size_t>(found - subviews_.begin());
}

void View::addSubview(const std::shared_ptr<View>& view) {
    insert(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    insert(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    insert(view, indexOf(sibling.get()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    const std::size_t index = indexOf(sibling.get());
    // A missing sibling already gives the end position, so one is added only when the sibling was
    // found.
    insert(view, index == subviews_.size() ? index : index + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this) {
        insert(view, subviews_.size());
    }
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this) {
        insert(view, 0);
    }
}

// Shared by the methods that add or reorder subviews. A view already here is only reordered,
// without hooks or a layout request; any other view goes through the full move from its old
// parent.
void View::insert(const std::shared_ptr<View>& view, std::size_t index) {
    noteDisplayChange();
    if (!view || isDescendantOf(*view)) {
        return;
    }
    const std::shared_ptr<View> self = shared_from_this();
    if (view->superview() == self) {
        const std::size_t current = indexOf(view.get());
        subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(current));
        // The index was computed with the view still in the list, so positions after it drop by
        // one once it is erased. Moving A above B in [A, B, C] asks for index 2; erasing A makes
        // it 1, and the result is [B, A, C].
        if (index > current) {
            --index;
        }
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        return;
    }

    // Old parent and both windows are read before anything changes, since the "will" hooks must
    // run while the view is still in its old place.
    const auto oldSuperview = view->superview();
    const auto oldWindow = view->window();
    const auto newWindow = window();
    view->willMoveToSuperview(self);
    if (oldWindow != newWindow) {
        view->notifyWillMoveToWindow(newWindow);
    }
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        oldSuperview->subviews_.erase(oldSuperview->subviews_.begin() +
                                      static_cast<std::ptrdiff_t>(oldSuperview->indexOf(view.get())));
        oldSuperview->setNeedsLayout();
    }
    // Clamped after the hooks have run, because they may have changed this list. An index past the
    // end puts the view on top.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = self;
    // The link to the new parent must be set by now: notifyDidMoveToWindow calls window() to tell
    // whether the view is off screen. A move within one window skips both window notifications.
    if (oldWindow != newWindow) {
        view->notifyDidMoveToWindow();
    }
    view->didMoveToSuperview();
    didAddSubview(view);
    setNeedsLayout();
    view->setNeedsLayout();
}

void View::removeFromSuperview() {
    noteDisplayChange();
    const auto parent = superview();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference to this view. Without this one, the erase
    // below could destroy the object while its method is still running.
    const std::shared_ptr<View> self = shared_from_this();
    // Must be asked before the link is cut, since afterwards window() can no longer reach the old
    // root.
    const bool leavesWindow = window() != nullptr;
    parent->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    if (leavesWindow) {
        notifyWillMoveToWindow(nullptr);
    }
    parent->subviews_.erase(parent->subviews_.begin() + static_cast<std::ptrdiff_t>(parent->indexOf(this)));
    superview_.reset();
    if (leavesWindow) {
        notifyDidMoveToWindow();
    }
    didMoveToSuperview();
    parent->setNeedsLayout();
}

void View::notifyWillMoveToWindow(const std::shared_ptr<View>& newWindow) {
    willMoveToWindow(newWindow);
    // Iterates over a copy because a hook may add or remove subviews, which would invalidate
    // iterators into the live list. The copy also keeps the views alive for the loop.
    for (const auto& subview : std::vector(subviews_)) {
        subview->notifyWillMoveToWindow(newWindow);
    }
}

void View::notifyDidMoveToWindow() {
    if (!window()) {
        // Off screen nothing runs: animations end unfinished and the keyboard goes away.
        AnimationTracker::shared().cutOff(*layer_);
        if (isFirstResponder()) {
            resignFirstResponder();
        }
    }
    didMoveToWindow();
    for (const auto& subview : std::vector(subviews_)) {
        subview->notifyDidMoveToWindow();
    }
    // A layout request made while the view was outside a window set the flag but could schedule
    // nothing. It is picked up here once the view has a window.
    if (needsLayout_) {
        scheduleLayoutPass();
    }
}

void View::willMoveToSuperview(const std::shared_ptr<View>&) {}

void View::willMoveToWindow(const std::shared_ptr<View>&) {}

void View::didAddSubview(const std::shared_ptr<View>&) {}

void View::willRemoveSubview(const std::shared_ptr<View>&) {}

// Layout

void View::setNeedsLayout() {
    needsLayout_ = true;
    scheduleLayoutPass();
}

// The scheduled flag lives on the root, so many requests from one tree in the same turn post a
// single pass.
void View::scheduleLayoutPass() {
    const auto root = window();
    if (!root || root->layoutPassScheduled_) {
        return;
    }
    root->layoutPassScheduled_ = true;
    // The weak capture lets a window be destroyed while its pass is still queued; the task then
    // does nothing.
    RunLoop::main().post([weakRoot = std::weak_ptr<View>(root)] {
        if (const auto root = weakRoot.lock()) {
            // Cleared before the layout runs, so that a request made during the pass can schedule
            // another one.
            root->layoutPassScheduled_ = false;
            root->layoutIfNeeded();
        }
    });
}

void View::layoutIfNeeded() {
    const std::shared_ptr<View> self = shared_from_this();
    if (needsLayout_) {
        // Cleared first so that a setNeedsLayout made by the owner, the constraints or
        // layoutSubviews is kept for the next pass instead of being wiped at the end.
        needsLayout_ = false;
        const auto viewOwner = owner();
        if (viewOwner) {
            viewOwner->viewWillLayoutSubviews();
        }
        // Constraints come first, so layoutSubviews sees their results and can adjust them.
        applyConstraints(*this, constraints_);
        layoutSubviews();
        if (viewOwner) {
            viewOwner->viewDidLayoutSubviews();
        }
    }
    // Goes down even when this view needed nothing, because a request marks only the view it was
    // made on and not its ancestors.
    for (const auto& subview : std::vector(subviews_)) {
        subview->layoutIfNeeded();
    }
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) {
        return;
    }
    constraint->owner_ = weak_from_this();
    // Duplicates aren't filtered: a constraint added twice is listed twice, and removeConstraint
    // drops both entries.
    constraints_.push_back(constraint);
    setNeedsLayout();
}

void View::removeConstraint(const LayoutConstraint& constraint) {
    std::erase_if(constraints_,
                  [&](const std::shared_ptr<LayoutConstraint>& held) { return held.get() == &constraint; });
    setNeedsLayout();
}

Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    // Origin and size are both read before setFrame, which changes centre and bounds.
    const Point origin = frame().origin;
    const Size size = sizeThatFits(bounds_.size);
    setFrame({origin, size});
}

void View::draw(graphics::Canvas&) const {}

// Hit testing and conversions

std::shared_ptr<View> View::hitTest(Point point) {
    // Being outside this view's bounds ends the search for the whole subtree, so a subview that
    // sticks out of its parent can't be hit on the part outside.
    if (isHidden() || !userInteractionEnabled_ || alpha() < minimumHittableAlpha || !pointInside(point) ||
        AnimationTracker::shared().blocksInteraction(*layer_)) {
        return nullptr;
    }
    // Later subviews lie on top, so the search runs from the back of the list. Each point is
    // converted to the candidate's own coordinates before it is asked.
    for (auto subview = subviews_.rbegin(); subview != subviews_.rend(); ++subview) {
        const std::shared_ptr<View> candidate = *subview;
        if (auto hit = candidate->hitTest(candidate->pointFromSuperview(point))) {
            return hit;
        }
    }
    return shared_from_this();
}

bool View::pointInside(Point point) const {
    return bounds_.contains(point);
}

Point View::pointInSuperview(Point point) const {
    // Measuring from the centre of the bounds takes a scrolled origin into account. With bounds
    // (0, 100, 200, 200), centre (150, 150) and no transform, the point (0, 100) becomes (-100,
    // -100) and then (50, 50) in the superview.
    const Point fromCenter = point - bounds_.center();
    return transform_.apply(fromCenter) + center_;
}

Point View::pointFromSuperview(Point point) const {
    const auto inverse = transform_.inverted();
    // A singular transform squashes the view onto a line: no point of the superview maps back
    // into it, so any answer outside its bounds will do.
    if (!inverse) {
        return {bounds_.maxX(), bounds_.maxY()};
    }
    return inverse->apply(point - center_) + bounds_.center();
}

Point View::convertToRoot(Point point) const {
    for (const View* view = this; view; view = view->superview_.lock().get()) {
        // The root's own centre and transform are not applied, so the result is in the root's own
        // coordinates.
        if (view->superview_.expired()) {
            break;
        }
        point = view->pointInSuperview(point);
    }
    return point;
}

// Parent links only lead upwards, but this conversion must go from the root down. The views below
// the root are collected first, then applied in reverse, outermost first.
Point View::convertFromRoot(Point point) const {
    std::vector<const View*> chain;
    for (const View* view = this; view && !view->superview_.expired(); view = view->superview_.lock().get()) {
        chain.push_back(view);
    }
    for (auto view = chain.rbegin(); view != chain.rend(); ++view) {
        point = (*view)->pointFromSuperview(point);
    }
    return point;
}

// Goes by way of the root, so both views must belong to the same tree for the result to mean
// anything.
Point View::convertPointTo(Point point, const View* view) const {
    const Point inRoot = convertToRoot(point);
    return view ? view->convertFromRoot(inRoot) : inRoot;
}

Point View::convertPointFrom(Point point, const View* view) const {
    const Point inRoot = view ? view->convertToRoot(point) : point;
    return convertFromRoot(inRoot);
}

namespace {

// Converts the four corners and takes the smallest upright box around them, since a rotation can
// swap or tilt the sides. A 10 by 20 rectangle turned a quarter becomes 20 by 10. At slanted
// angles the box is larger than the shape, so converting there and back can enlarge it.
template <typename Convert> Rect boundingBoxOfCorners(const Rect& rect, Convert convert) {
    const Point corners[] = {
        convert(Point{rect.minX(), rect.minY()}), convert(Point{rect.maxX(), rect.minY()}),
        convert(Point{rect.minX(), rect.maxY()}), convert(Point{rect.maxX(), rect.maxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    return boundingBoxOfCorners(rect, [&](Point point) { return convertPointTo(point, view); });
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    return boundingBoxOfCorners(rect, [&](Point point) { return convertPointFrom(point, view); });
}

// Gestures and touches

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) {
        return;
    }
    // Detaching first keeps a recogniser in one view's list at a time. It also means that adding
    // it again to the same view moves it to the end instead of listing it twice.
    if (const auto previous = recognizer->view()) {
        previous->removeGestureRecognizer(*recognizer);
    }
    gestureRecognizers_.push_back(recognizer);
    recognizer->attachTo(shared_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    const auto found = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                                    [&recognizer](const std::shared_ptr<GestureRecognizer>& attached) {
                                        return attached.get() == &recognizer;
                                    });
    // The recogniser is detached before the erase, which may release its last reference. One that
    // isn't attached here is left untouched.
    if (found != gestureRecognizers_.end()) {
        (*found)->attachTo(nullptr);
        gestureRecognizers_.erase(found);
    }
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) {
    return true;
}

bool View::overridesGestureRecognizer(const GestureRecognizer&) const {
    return false;
}

// Like the three handlers below, hands the same touch set to the superview unchanged, with points
// not converted. At the root the touches are dropped.
void View::touchesBegan(const TouchSet& touches) {
    if (const auto next = superview()) {
        next->touchesBegan(touches);
    }
}

void View::touchesMoved(const TouchSet& touches) {
    if (const auto next = superview()) {
        next->touchesMoved(touches);
    }
}

void View::touchesEnded(const TouchSet& touches) {
    if (const auto next = superview()) {
        next->touchesEnded(touches);
    }
}

void View::touchesCancelled(const TouchSet& touches) {
    if (const auto next = superview()) {
        next->touchesCancelled(touches);
    }
}

// First responder

std::shared_ptr<View> View::firstResponder() {
    return currentFirstResponder().lock();
}

bool View::isFirstResponder() const {
    return currentFirstResponder().lock().get() == this;
}

bool View::becomeFirstResponder() {
    noteDisplayChange();
    if (isFirstResponder()) {
        return true;
    }
    // Checked before the current responder is asked to resign, so a view that can't take over
    // doesn't cost the other its place.
    if (!canBecomeFirstResponder()) {
        return false;
    }
    // An override may refuse to resign; the current responder then stays and this call fails.
    if (const auto current = firstResponder(); current && !current->resignFirstResponder()) {
        return false;
    }
    currentFirstResponder() = weak_from_this();
    return true;
}

bool View::resignFirstResponder() {
    noteDisplayChange();
    // Clears the record only if this view holds it, so a call on another view can't take the role
    // from the real responder. The answer is true either way.
    if (isFirstResponder()) {
        currentFirstResponder().reset();
    }
    return true;
}

// False also covers the case where nothing was being edited within this view. The strong reference
// keeps the responder alive while it resigns.
bool View::endEditing(bool) {
    const auto responder = firstResponder();
    if (!responder || !responder->isDescendantOf(*this)) {
        return false;
    }
    return responder->resignFirstResponder();
}

void View::insertText(const std::string&) {}

} // namespace platform::ui
