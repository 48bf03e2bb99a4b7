#pragma once

#include "platform/core/KeyedCoding.h"
#include "platform/core/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/events/RecordedTransition.h"
#include "platform/ui/events/Touch.h"
#include "platform/ui/views/ContentMode.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/Layer.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {
class Canvas;
}

namespace platform::ui {

class GestureRecognizer;
class LayoutConstraint;

// Hears a view's layout pass exactly when it happens: a view controller owns its view this way.
class ViewOwner {
public:
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

protected:
    ~ViewOwner() = default;
};

// A rectangle of the screen in a tree of views. Made with std::make_shared: a view hands itself
// out as a superview and to touches.
//
// Geometry is kept as the platform keeps it: bounds (own coordinates), centre (in the
// superview's coordinates) and a transform about the centre; frame is derived from them.
class View : public platform::Object,
             public platform::KeyedCoding,
             public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(const graphics::Rect& frame);
    ~View() override;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    std::string description() const override;

    // Keyed archiving of the view's own state (geometry, appearance, tag, interaction, name)
    // and its subviews, under keys beginning "UI"; the archive names the view's dynamic class.
    // Decoding refuses geometry that is not finite or beyond kMaxArchivedCoordinate and
    // subviews that are not views; encoding writes geometry clamped to it, so that what is
    // written reads back.
    static constexpr double kMaxArchivedCoordinate = 1e7;
    std::string codingClassName() const override { return className(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver) override;

    // Geometry
    graphics::Rect frame() const;
    void setFrame(const graphics::Rect& frame);
    const graphics::Rect& bounds() const { return bounds_; }
    void setBounds(const graphics::Rect& bounds);
    const graphics::Point& center() const { return center_; }
    void setCenter(const graphics::Point& center);
    const graphics::AffineTransform& transform() const { return transform_; }
    void setTransform(const graphics::AffineTransform& transform);

    // Appearance; the view's layer stores what the two share, as on the platform.
    Layer& layer() const { return *layer_; }
    const std::optional<graphics::Color>& backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(std::optional<graphics::Color> color);
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) {
        layer_->setMasksToBounds(clips);
        noteDisplayChange();
    }
    ContentMode contentMode() const { return layer_->contentsMode(); }
    void setContentMode(ContentMode mode) {
        layer_->setContentsMode(mode);
        noteDisplayChange();
    }
    // The own tint if set, else the nearest ancestor's, else the system's blue.
    graphics::Color tintColor() const;
    void setTintColor(std::optional<graphics::Color> color) {
        tintColor_ = color;
        noteDisplayChange();
    }

    int tag() const { return tag_; }
    void setTag(int tag) {
        tag_ = tag;
        noteDisplayChange();
    }
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // A name for automation, never shown.
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }

    // Values that other code attaches to the view, each under a key of its own (the address of
    // an object of that code), held as long as the view.
    const std::any* associatedValue(const void* key) const;
    void setAssociatedValue(const void* key, std::any value);

    // The view transitions played on this view, oldest first.
    const std::vector<ViewTransition>& transitions() const { return transitions_; }

    // The tree
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The root of this tree when that root is a window, else nothing.
    std::shared_ptr<View> window() const;
    virtual bool isWindow() const { return false; }
    // A bar that floats over the content of the screens it serves (navigation bar, tab bar):
    // scroll views beneath it keep their content clear of it.
    virtual bool coversScrollingContent() const { return false; }
    bool isDescendantOf(const View& view) const;

    // Adding a view that has a superview moves it; adding a view that is already a subview
    // brings it to the front. Adding this view or one of its ancestors is ignored, since it
    // would make a cycle. A sibling that is not a subview places the view on top.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();

    // Hooks of the tree; the base versions do nothing. Order on a move: willMoveToSuperview,
    // willMoveToWindow, didMoveToWindow, didMoveToSuperview, then the new superview's
    // didAddSubview. Window hooks run for every view of the moved subtree, parents first.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& newSuperview);
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<View>& newWindow);
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& subview);
    virtual void willRemoveSubview(const std::shared_ptr<View>& subview);

    // Layout pass. setNeedsLayout on a view in a window also schedules one pass of that window
    // on the main run loop, as the platform lays out at the end of the current turn.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view if it needs it, then its subviews, parents first.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    void setOwner(std::weak_ptr<ViewOwner> owner) { owner_ = std::move(owner); }
    std::shared_ptr<ViewOwner> owner() const { return owner_.lock(); }

    // Constraints applied by this view's layout pass, before layoutSubviews; see
    // LayoutConstraint. Adding or removing one lays the view out again.
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraint(const LayoutConstraint& constraint);

    // The size that suits the content; the base answers the current size.
    virtual graphics::Size sizeThatFits(graphics::Size size) const;
    // Resizes to sizeThatFits, keeping the frame's origin.
    void sizeToFit();

    // Drawing of the view's own content in its bounds' coordinates, after the renderer has
    // drawn its background, border and layer contents and before its subviews.
    virtual void draw(graphics::Canvas& canvas) const;

    // Hit testing, with points in this view's coordinates. Hidden, nearly transparent and
    // non-interactive views, and points outside the view, find nothing; the topmost subview
    // under the point wins.
    virtual std::shared_ptr<View> hitTest(graphics::Point point);
    virtual bool pointInside(graphics::Point point) const;

    // Conversions between views of one tree; a null view stands for the root (the window).
    graphics::Point convertPointTo(graphics::Point point, const View* view) const;
    graphics::Point convertPointFrom(graphics::Point point, const View* view) const;
    graphics::Rect convertRectTo(const graphics::Rect& rect, const View* view) const;
    graphics::Rect convertRectFrom(const graphics::Rect& rect, const View* view) const;
    graphics::Point convertToRoot(graphics::Point point) const;
    graphics::Point convertFromRoot(graphics::Point point) const;
    // From own coordinates to the superview's and back.
    graphics::Point pointInSuperview(graphics::Point point) const;
    graphics::Point pointFromSuperview(graphics::Point point) const;

    // Gesture recognisers watch the touches of this view and of its subviews; adding one that
    // belongs to another view moves it here.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    // Asked before one of this view's recognisers begins; answering false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
    // Asked of the touched view about each recogniser of its ancestors: a view with a default
    // action of its own (a button's tap) claims the touch, and that recogniser sits it out.
    virtual bool overridesGestureRecognizer(const GestureRecognizer& recognizer) const;

    // Touches delivered after the gesture recognisers; unless overridden they pass on to the
    // superview, the next responder.
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    // First responder: one per process. Becoming one first asks the current one to resign.
    static std::shared_ptr<View> firstResponder();
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns the first responder when it is this view or one of its descendants; `force`
    // is accepted for the platform's signature, a resignation is never refused here.
    bool endEditing(bool force);
    // Text typed while this view is first responder; text views override them.
    virtual void insertText(const std::string& text);
    virtual void deleteBackward() {}

protected:
    // The last step of decode: adds the archived subviews, all of them or, when one cannot be
    // read, none, refusing the archive.
    virtual void decodeSubviews(platform::KeyedUnarchiver& unarchiver);

private:
    friend class AnimationTracker;
    void insert(const std::shared_ptr<View>& view, std::size_t index);
    std::size_t indexOf(const View* view) const;
    void notifyWillMoveToWindow(const std::shared_ptr<View>& newWindow);
    void notifyDidMoveToWindow();
    void scheduleLayoutPass();
    void setBoundsSize(graphics::Size size);

    std::shared_ptr<Layer> layer_ = std::make_shared<Layer>();
    graphics::Rect bounds_;
    graphics::Point center_;
    graphics::AffineTransform transform_;
    std::optional<graphics::Color> tintColor_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    std::string accessibilityIdentifier_;
    std::map<const void*, std::any> associatedValues_;
    bool needsLayout_ = true;
    bool layoutPassScheduled_ = false;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::weak_ptr<ViewOwner> owner_;
    std::vector<ViewTransition> transitions_;
};

} // namespace platform::ui
