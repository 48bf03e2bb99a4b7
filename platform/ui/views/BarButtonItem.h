#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/DisplayChanges.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class View;

// The platform's built-in bar buttons; each draws its own glyph or word.
enum class SystemItem {
    Done,
    Cancel,
    Edit,
    Save,
    Add,
    FlexibleSpace,
    FixedSpace,
    Compose,
    Reply,
    Action,
    Organize,
    Bookmarks,
    Search,
    Refresh,
    Stop,
    Camera,
    Trash,
    Play,
    Pause,
    Rewind,
    FastForward,
    Undo,
    Redo,
};

enum class BarButtonItemStyle { Plain, Done };

// A button of a navigation bar or a toolbar. It is not a view: the bar that shows it makes a
// tappable view for it and reads the item afresh whenever it lays out or draws.
class BarButtonItem : public platform::Object, public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    explicit BarButtonItem(SystemItem systemItem, Action action = {});
    explicit BarButtonItem(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain,
                           Action action = {});
    explicit BarButtonItem(graphics::Image image, BarButtonItemStyle style = BarButtonItemStyle::Plain,
                           Action action = {});
    // The view is shown as it is, in place of a button; it handles its own touches.
    explicit BarButtonItem(std::shared_ptr<View> customView);
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    const std::optional<SystemItem>& systemItem() const { return systemItem_; }
    bool isSpace() const {
        return systemItem_ == SystemItem::FlexibleSpace || systemItem_ == SystemItem::FixedSpace;
    }
    // The word shown for the item: its title, else the system item's word ("Done", "Edit"…);
    // empty for the system items that show a glyph.
    std::string displayedTitle() const;
    // What assistive technology (and the program's script driver) calls the item: the shown
    // word, else the glyph's name ("Add", "Compose", "Share"…).
    std::string accessibilityName() const;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::optional<graphics::Image>& image() const { return image_; }
    void setImage(std::optional<graphics::Image> image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    // Unset means the bar's tint.
    const std::optional<graphics::Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<graphics::Color> color) {
        tintColor_ = color;
        noteDisplayChange();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        noteDisplayChange();
    }
    // A fixed width for a fixed space or a button; 0 lets the content decide.
    double width() const { return width_; }
    void setWidth(double width);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    int tag() const { return tag_; }
    void setTag(int tag) {
        tag_ = tag;
        noteDisplayChange();
    }

    // One action per item, as the platform's target and action; setting one replaces the last.
    void setAction(Action action) {
        action_ = std::move(action);
        noteDisplayChange();
    }
    // The target is held weakly; once it has gone, a tap does nothing.
    template <class Target> void setTarget(const std::shared_ptr<Target>& target, void (Target::*method)()) {
        setAction([weak = std::weak_ptr<Target>(target), method](BarButtonItem&) {
            if (const auto strong = weak.lock()) {
                ((*strong).*method)();
            }
        });
    }
    template <class Target, class Sender>
    void setTarget(const std::shared_ptr<Target>& target, void (Target::*method)(Sender&)) {
        setAction([weak = std::weak_ptr<Target>(target), method](BarButtonItem& sender) {
            if (const auto strong = weak.lock()) {
                ((*strong).*method)(static_cast<Sender&>(sender));
            }
        });
    }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a tap on the item's view does: runs the action of an enabled item.
    void sendAction();

    // The bar showing the item, told to lay out again when what it measures changes.
    void setHostBar(std::weak_ptr<View> bar) {
        hostBar_ = std::move(bar);
        noteDisplayChange();
    }

private:
    void hostNeedsLayout() const;

    std::optional<SystemItem> systemItem_;
    std::string title_;
    std::optional<graphics::Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<graphics::Color> tintColor_;
    bool enabled_ = true;
    double width_ = 0;
    std::shared_ptr<View> customView_;
    int tag_ = 0;
    Action action_;
    std::weak_ptr<View> hostBar_;
};

} // namespace platform::ui
