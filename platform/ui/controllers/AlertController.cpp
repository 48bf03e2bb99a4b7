/*
 * Keeps the text, actions and fields of an alert or sheet and mirrors them into one card. A change
 * goes into the members first, then the whole card is rebuilt from them, provided the card has
 * been loaded. A tap on the card and an answer by title both end in choose(), which dismisses
 * first and runs the handler on completion. Card button indices are positions in actions_, so both
 * lists must keep the same order.
 */
#include "platform/ui/controllers/AlertController.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/views/TextField.h"

#include <algorithm>

namespace platform::ui {

AlertController::AlertController(std::string title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : alertTitle_(std::move(title)), message_(std::move(message)), style_(style) {
    // An alert stays Custom on a tablet too; only an action sheet there becomes a popover.
    const bool popover = style == AlertControllerStyle::ActionSheet && Device::current().isPad();
    setModalPresentationStyle(popover ? ModalPresentationStyle::Popover : ModalPresentationStyle::Custom);
}

void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    refreshCard();
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (action) {
        actions_.push_back(std::move(action));
        refreshCard();
    }
}

void AlertController::addTextField(std::function<void(View&)> configuration) {
    if (style_ != AlertControllerStyle::Alert) {
        return;
    }
    auto field = std::make_shared<TextField>();
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    // The field is configured before it joins the card, so the rebuild below already sees its
    // final settings.
    if (configuration) {
        configuration(*field);
    }
    textFields_.push_back(std::move(field));
    refreshCard();
}

const std::shared_ptr<AlertCardView>& AlertController::cardView() {
    loadViewIfNeeded();
    return card_;
}

void AlertController::loadView() {
    const auto kind =
        style_ == AlertControllerStyle::Alert ? AlertCardView::Kind::Alert : AlertCardView::Kind::ActionSheet;
    // The controller owns the card and the card owns this callback, so a strong capture would form
    // a cycle that keeps both alive.
    card_ = std::make_shared<AlertCardView>(kind, [weakSelf = platform::weakFrom(*this)](std::size_t index) {
        if (const auto self = weakSelf.lock()) {
            self->choose(index);
        }
    });
    setView(card_);
    // Actions, fields and message changes made before loading were only stored, and this call
    // brings them into the new card.
    refreshCard();
}

void AlertController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    card_->setAnchor(popover_.anchorFor(*this));
}

void AlertController::refreshCard() {
    if (!card_) {
        return;
    }
    std::vector<AlertCardView::ButtonSpec> buttons;
    for (const auto& action : actions_) {
        buttons.push_back({action->title(), action->style(), action->isEnabled()});
    }
    card_->setContents(alertTitle_, message_, buttons, textFields_);
}

std::vector<std::string> AlertController::answerTitles() const {
    std::vector<std::string> titles;
    for (const auto& action : actions_) {
        if (action->isEnabled()) {
            titles.push_back(action->title());
        }
    }
    return titles;
}

bool AlertController::answer(std::string_view title) {
    // Disabled actions are skipped during the search, not after it: with a disabled "OK" at 0 and
    // an enabled "OK" at 1, index 1 is chosen.
    const auto found = std::ranges::find_if(actions_, [title](const std::shared_ptr<AlertAction>& action) {
        return action->isEnabled() && action->title() == title;
    });
    if (found == actions_.end()) {
        return false;
    }
    choose(static_cast<std::size_t>(found - actions_.begin()));
    return true;
}

void AlertController::choose(std::size_t index) {
    if (index >= actions_.size() || !actions_[index]->isEnabled()) {
        return;
    }
    // The completion holds the action itself, not the controller, so the handler can still run if
    // the controller is gone by then.
    dismiss(true, [action = actions_[index]] {
        if (action->handler()) {
            action->handler()(*action);
        }
    });
}

} // namespace platform::ui
