#pragma once

#include "platform/ui/views/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Button;
class Label;

enum class AlertActionStyle { Default, Cancel, Destructive };

// The drawn face of an alert or an action sheet, over the whole window: a card with the title,
// the message, any text fields and one button per action. An alert's card is centred, a
// sheet's sits at the bottom, or next to its anchor when it is a tablet's popover; only the
// popover leaves the screen behind it undimmed.
class AlertCardView : public View {
public:
    enum class Kind { Alert, ActionSheet };
    struct ButtonSpec {
        std::string title;
        AlertActionStyle style = AlertActionStyle::Default;
        bool enabled = true;
    };
    using TapHandler = std::function<void(std::size_t index)>;

    static constexpr double alertWidth = 270;
    static constexpr double popoverWidth = 304;
    static constexpr double buttonHeight = 44;
    static constexpr double textFieldHeight = 28;

    AlertCardView(Kind kind, TapHandler onTap);

    // Rebuilds the card's contents.
    void setContents(const std::string& title, const std::optional<std::string>& message,
                     const std::vector<ButtonSpec>& buttons, std::vector<std::shared_ptr<View>> textFields);
    // A tablet's popover points at this rectangle of the window.
    void setAnchor(std::optional<graphics::Rect> anchorInWindow);

    const std::shared_ptr<View>& card() const { return card_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    std::shared_ptr<Button> buttonTitled(std::string_view title) const;

    void layoutSubviews() override;

private:
    double layoutContents(double width);

    Kind kind_;
    TapHandler onTap_;
    std::optional<graphics::Rect> anchor_;
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<View>> textFields_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<View>> separators_;
};

} // namespace platform::ui
