/*
 * Holds what a bar button shows and does, and tells the bar showing it when to lay out again. The
 * setters here note a display change, store the value and then mark the host bar. That bar is held
 * weakly, so an item also works before it has a bar and after the bar has gone.
 */
#include "platform/ui/views/BarButtonItem.h"

#include "platform/ui/views/View.h"

namespace platform::ui {

BarButtonItem::BarButtonItem(SystemItem systemItem, Action action)
    : systemItem_(systemItem), action_(std::move(action)) {
    // Only this system item changes the style; the others stay Plain.
    if (systemItem == SystemItem::Done) {
        style_ = BarButtonItemStyle::Done;
    }
}

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(graphics::Image image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

std::string BarButtonItem::displayedTitle() const {
    // A title wins over the system item's word. Without a system item the title is returned even
    // when empty.
    if (!title_.empty() || !systemItem_) {
        return title_;
    }
    switch (*systemItem_) {
    case SystemItem::Done:
        return "Done";
    case SystemItem::Cancel:
        return "Cancel";
    case SystemItem::Edit:
        return "Edit";
    case SystemItem::Save:
        return "Save";
    case SystemItem::Undo:
        return "Undo";
    case SystemItem::Redo:
        return "Redo";
    // The empty result matters to accessibilityName(), which takes it as the sign to look for a
    // glyph's name.
    default:
        return {};
    }
}

std::string BarButtonItem::accessibilityName() const {
    if (auto shown = displayedTitle(); !shown.empty() || !systemItem_) {
        return shown;
    }
    switch (*systemItem_) {
    case SystemItem::Add:
        return "Add";
    case SystemItem::Compose:
        return "Compose";
    case SystemItem::Action:
        return "Share";
    case SystemItem::Refresh:
        return "Refresh";
    case SystemItem::Search:
        return "Search";
    case SystemItem::Trash:
        return "Delete";
    // Items such as Reply or Camera have no name here and give an empty string, so callers must
    // allow for that.
    default:
        return {};
    }
}

void BarButtonItem::setTitle(std::string title) {
    noteDisplayChange();
    title_ = std::move(title);
    hostNeedsLayout();
}

void BarButtonItem::setImage(std::optional<graphics::Image> image) {
    noteDisplayChange();
    image_ = std::move(image);
    hostNeedsLayout();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    noteDisplayChange();
    style_ = style;
    hostNeedsLayout();
}

void BarButtonItem::setWidth(double width) {
    noteDisplayChange();
    width_ = width;
    hostNeedsLayout();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    noteDisplayChange();
    customView_ = std::move(view);
    hostNeedsLayout();
}

void BarButtonItem::sendAction() {
    if (!enabled_ || !action_) {
        return;
    }
    // The action may replace itself or drop the last reference to this item.
    const auto self = weak_from_this().lock();
    // Calling a copy keeps the running function and its captures intact if setAction() is called
    // from inside it. For an item no shared pointer owns, the lock above gives null and does not
    // throw.
    const Action action = action_;
    action(*this);
}

void BarButtonItem::hostNeedsLayout() const {
    if (const auto bar = hostBar_.lock()) {
        bar->setNeedsLayout();
    }
}

} // namespace platform::ui
