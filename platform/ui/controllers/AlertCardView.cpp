/*
 * Shows an alert or action sheet as a rounded card on a backdrop that covers the area behind it.
 * setContents rebuilds the card's fields, separators and buttons, and setAnchor may turn an action
 * sheet into a popover; both only ask for a layout, and layoutSubviews then measures and places
 * everything. A tap reaches the owner as the button's index in the list last given to setContents.
 * setAnchor and layoutSubviews test for a popover by the same condition, which has to stay the
 * same in both, or the dimming and the placement would disagree.
 */
#include "platform/ui/controllers/AlertCardView.h"

#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Font.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <limits>

namespace platform::ui {

namespace {

constexpr double margin = 8;
constexpr double padding = 16;
constexpr graphics::Color dimming{0, 0, 0, 0.4};
constexpr graphics::Color cardColor{0.97, 0.97, 0.97, 1};
constexpr graphics::Color separatorColor{0.8, 0.8, 0.8, 1};
constexpr graphics::Color actionBlue{0, 0.478, 1, 1};
constexpr graphics::Color destructiveRed{1, 0.231, 0.188, 1};
constexpr graphics::Color disabledGrey{0.6, 0.6, 0.6, 1};

std::shared_ptr<Label> makeLabel(const graphics::Font& font) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    return label;
}

double fittedHeight(const Label& label, double width) {
    // A hidden label takes no height, and layoutContents then leaves out its gap as well.
    if (label.isHidden()) {
        return 0;
    }
    return label.sizeThatFits({width, std::numeric_limits<double>::max()}).height;
}

} // namespace

AlertCardView::AlertCardView(Kind kind, TapHandler onTap)
    : kind_(kind), onTap_(std::move(onTap)), card_(std::make_shared<View>()),
      titleLabel_(makeLabel(graphics::Font::boldSystemFont(17))),
      messageLabel_(makeLabel(graphics::Font::systemFont(13))) {
    setBackgroundColor(dimming);
    card_->setBackgroundColor(cardColor);
    card_->layer().setCornerRadius(13);
    // Buttons and separators run the card's full width, so without clipping they could draw over
    // its rounded corners.
    card_->setClipsToBounds(true);
    card_->addSubview(titleLabel_);
    card_->addSubview(messageLabel_);
}

void AlertCardView::setContents(const std::string& title, const std::optional<std::string>& message,
                                const std::vector<ButtonSpec>& buttons,
                                std::vector<std::shared_ptr<View>> textFields) {
    if (card_->superview().get() != this) {
        addSubview(card_);
    }
    titleLabel_->setText(title);
    titleLabel_->setHidden(title.empty());
    messageLabel_->setText(message.value_or(""));
    messageLabel_->setHidden(!message || message->empty());

    // The old fields leave before the new ones enter, so a field that is in both lists ends up
    // inside the card; in the other order it would be added and then removed.
    for (const auto& old : textFields_) {
        old->removeFromSuperview();
    }
    textFields_ = std::move(textFields);
    for (const auto& field : textFields_) {
        card_->addSubview(field);
    }

    for (const auto& old : buttons_) {
        old->removeFromSuperview();
    }
    for (const auto& old : separators_) {
        old->removeFromSuperview();
    }
    buttons_.clear();
    separators_.clear();
    // The card owns its buttons and this view owns the card, so a strong pointer in a button's
    // action would form a cycle and none of them would be freed.
    const auto weakSelf = platform::weakFrom(*this);
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const ButtonSpec& spec = buttons[index];
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(spec.title, controlState::Normal);
        const graphics::Color color =
            spec.style == AlertActionStyle::Destructive ? destructiveRed : actionBlue;
        button->setTitleColor(color, controlState::Normal);
        button->setTitleColor(disabledGrey, controlState::Disabled);
        button->titleLabel()->setFont(spec.style == AlertActionStyle::Cancel
                                          ? graphics::Font::boldSystemFont(17)
                                          : graphics::Font::systemFont(17));
        button->setEnabled(spec.enabled);
        // The lock keeps the card, and so the tapped button, alive while the answer runs, even
        // when the answer takes the alert away.
        button->addAction(controlEvent::TouchUpInside, [weakSelf, index](Control&) {
            if (const auto self = weakSelf.lock(); self && self->onTap_) {
                self->onTap_(index);
            }
        });
        auto separator = std::make_shared<View>();
        separator->setBackgroundColor(separatorColor);
        separator->setUserInteractionEnabled(false);
        // The separator goes in before its button and so lies beneath it; their frames start at
        // the same height. The two lists grow in step, which layoutContents relies on when it uses
        // one index for both.
        card_->addSubview(separator);
        card_->addSubview(button);
        separators_.push_back(std::move(separator));
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

// The rectangle is in the window's coordinates, but layoutSubviews compares it with this view's
// bounds, so the view has to cover the window from its origin. Passing nothing brings back the
// dimming and the place at the bottom.
void AlertCardView::setAnchor(std::optional<graphics::Rect> anchorInWindow) {
    anchor_ = anchorInWindow;
    const bool popover = kind_ == Kind::ActionSheet && anchor_ && Device::current().isPad();
    setBackgroundColor(popover ? std::optional<graphics::Color>{} : dimming);
    setNeedsLayout();
}

std::shared_ptr<Button> AlertCardView::buttonTitled(std::string_view title) const {
    // The first match wins when two buttons share a title; without a match the result is null.
    const auto found = std::ranges::find_if(buttons_, [title](const std::shared_ptr<Button>& button) {
        return button->title(controlState::Normal) == title;
    });
    return found == buttons_.end() ? nullptr : *found;
}

// Stacks the contents from the top in the card's own coordinates and returns the height they need,
// which callers must know before they can place the card.
double AlertCardView::layoutContents(double width) {
    const double textWidth = std::max(0.0, width - 2 * padding);
    double y = padding;
    for (const auto& label : {titleLabel_, messageLabel_}) {
        const double height = fittedHeight(*label, textWidth);
        label->setFrame({padding, y, textWidth, height});
        if (height > 0) {
            y += height + 4;
        }
    }
    for (const auto& field : textFields_) {
        field->setFrame({padding, y + 4, textWidth, textFieldHeight});
        y += textFieldHeight + margin;
    }
    // Whatever was stacked last, label or field, left a gap of 4 below it, which is taken off so
    // that exactly the padding remains. A title 20 high alone gives 16 + 20 + 4 = 40, then 40 + 16
    // - 4 = 52. With nothing above them the buttons start at 0, without padding.
    y = y > padding ? y + padding - 4 : 0;
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        separators_[index]->setFrame({0, y, width, 0.5});
        buttons_[index]->setFrame({0, y, width, buttonHeight});
        y += buttonHeight;
    }
    return y;
}

void AlertCardView::layoutSubviews() {
    const graphics::Rect area = bounds();
    const bool popover = kind_ == Kind::ActionSheet && anchor_ && Device::current().isPad();
    if (kind_ == Kind::Alert) {
        // An alert keeps at least 16 free on either side: in an area 280 wide it is at most 280 -
        // 32 = 248.
        const double width = std::min(alertWidth, area.width() - 4 * margin);
        const double height = layoutContents(width);
        card_->setFrame({area.midX() - width / 2, area.midY() - height / 2, width, height});
    } else if (popover) {
        const double width = std::min(popoverWidth, area.width() - 2 * margin);
        const double height = layoutContents(width);
        // Centred on the anchor, then pushed inside the area: a card 300 wide with its anchor's
        // middle at 700 in an area 768 wide would start at 550 and is moved to 460. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires.
        const double x =
            std::clamp(anchor_->midX() - width / 2, margin, std::max(margin, area.maxX() - width - margin));
        double y = anchor_->maxY() + margin;
        // Below the anchor if the card fits there, else above it. If it is too tall for that as
        // well, it stops 8 from the top and may overlap the anchor.
        if (y + height > area.maxY() - margin) {
            y = std::max(margin, anchor_->minY() - margin - height);
        }
        card_->setFrame({x, y, width, height});
    } else {
        const double width = area.width() - 2 * margin;
        const double height = layoutContents(width);
        // Its height is measured first because the sheet hangs from the bottom edge: 200 high in
        // an area of 667, it starts at 667 - 8 - 200 = 459.
        card_->setFrame({margin, area.maxY() - margin - height, width, height});
    }
}

} // namespace platform::ui
