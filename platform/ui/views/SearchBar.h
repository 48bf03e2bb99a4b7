#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class Button;
class SearchBar;

// What a search bar tells about the user's search; every call is optional.
class SearchBarDelegate {
public:
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // After every change the user makes; setting the text in code tells nothing.
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    // The keyboard's search (return) key.
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}

protected:
    ~SearchBarDelegate() = default;
};

// A rounded search field on a tinted bar, with a Cancel button when asked for. Typing goes to
// its text field, which becomes first responder when the bar does.
class SearchBar : public View {
public:
    static constexpr double standardHeight = 44;

    SearchBar();
    explicit SearchBar(const graphics::Rect& frame);
    ~SearchBar() override;

    std::string text() const;
    void setText(std::string text);
    std::string placeholder() const;
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    // Unset: light grey.
    const std::optional<graphics::Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<graphics::Color> color) {
        barTintColor_ = color;
        noteDisplayChange();
    }

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<TextField>& textField() const { return field_; }
    // Present while showsCancelButton is on.
    const std::shared_ptr<Button>& cancelButton();
    // Runs after the delegate hears of a Cancel tap: how a search controller ends its search.
    void setCancelHandler(std::function<void()> handler) { cancelHandler_ = std::move(handler); }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    class FieldListener;
    void attachParts();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<FieldListener> fieldListener_;
    std::shared_ptr<Button> cancelButton_;
    bool showsCancelButton_ = false;
    std::optional<graphics::Color> barTintColor_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::function<void()> cancelHandler_;
};

} // namespace platform::ui
