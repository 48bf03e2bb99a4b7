#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/views/BarBackground.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class BarButtonItemView;
class Label;

// The bar across the top of a navigation stack. It shows its top item: the title (or title
// view) in the middle, the item's left buttons — or, without them, a back button naming the
// item below — and its right buttons, each a tappable subview. The bar does not pop anything
// itself: a tap on the back button runs the back action its owner gave it.
//
// A bar placed right under the status-bar strip (its top at most the strip's height down)
// paints the strip above it in its own colour, as the platform's top-attached bars do.
class NavigationBar : public View {
public:
    static constexpr double standardHeight = 44;
    static constexpr double edgeMargin = 8;
    static constexpr double itemSpacing = 8;

    NavigationBar();
    explicit NavigationBar(const graphics::Rect& frame);

    bool coversScrollingContent() const override { return true; }

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    // Bottom first; the last is the top item.
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated);
    std::shared_ptr<NavigationItem> topItem() const;
    // The item below the top one, which the back button names.
    std::shared_ptr<NavigationItem> backItem() const;
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // The tint colours the bar buttons; the bar tint, when set, fills the bar.
    const std::optional<graphics::Color>& barTintColor() const { return barTintColor_; }
    // Both decide the title's default colour, which the next layout takes.
    void setBarTintColor(std::optional<graphics::Color> color) {
        barTintColor_ = color;
        noteDisplayChange();
        setNeedsLayout();
    }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) {
        barStyle_ = style;
        noteDisplayChange();
        setNeedsLayout();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) {
        translucent_ = translucent;
        noteDisplayChange();
    }
    // The colour the bar is filled with: its bar tint, else its style's.
    graphics::Color fillColor() const;
    // The title's colour and font; unset parts keep the bar's defaults: the bold system font,
    // and white on a dark fill, black on a light one.
    struct TitleTextAttributes {
        std::optional<graphics::Color> color;
        std::optional<graphics::Font> font;
    };
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);

    // What the bar shows now, laid out (for tests and the script driver to read and tap).
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<BarButtonItemView> backButton();
    std::shared_ptr<View> viewForItem(const BarButtonItem& item);

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    void rebuildItemViews();
    std::shared_ptr<BarButtonItemView> makeBackButton(const NavigationItem& below);
    bool showsBackButton() const;

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::function<void()> backAction_;
    std::optional<graphics::Color> barTintColor_;
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    TitleTextAttributes titleAttributes_;

    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> shownTitleView_;
    std::shared_ptr<BarButtonItemView> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
};

} // namespace platform::ui
