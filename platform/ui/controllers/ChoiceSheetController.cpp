/*
 * Turns the choices supplied by a derived class into a card of buttons with Cancel last. A tap's
 * index is translated back into a title and passed to answer(), so taps and answers by title share
 * one path to choose() or cancel(). The choices are asked for afresh at each step rather than
 * stored.
 */
#include "platform/ui/controllers/ChoiceSheetController.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Device.h"

#include <algorithm>

namespace platform::ui {

ChoiceSheetController::ChoiceSheetController() {
    setModalPresentationStyle(sheetPresentationStyle());
}

ModalPresentationStyle ChoiceSheetController::sheetPresentationStyle() {
    return Device::current().isPad() ? ModalPresentationStyle::Popover : ModalPresentationStyle::Custom;
}

std::vector<std::string> ChoiceSheetController::answerTitles() const {
    auto titles = choices();
    titles.emplace_back(cancelTitle);
    return titles;
}

bool ChoiceSheetController::answer(std::string_view title) {
    // Tested before the choices, so a choice that is itself titled "Cancel" would cancel the
    // sheet.
    if (title == cancelTitle) {
        cancel();
        return true;
    }
    const auto offered = choices();
    const auto found = std::ranges::find(offered, title);
    // A title that is not offered never reaches choose(), and a refusal by choose() is passed on
    // as false.
    return found != offered.end() && choose(*found);
}

void ChoiceSheetController::loadView() {
    card_ = std::make_shared<AlertCardView>(AlertCardView::Kind::ActionSheet,
                                            [weakSelf = platform::weakFrom(*this)](std::size_t index) {
                                                if (const auto self = weakSelf.lock()) {
                                                    // With two choices, indices 0 and 1 are theirs and 2
                                                    // is Cancel. The bounds check covers a list that has
                                                    // become shorter since the buttons were built.
                                                    const auto titles = self->answerTitles();
                                                    if (index < titles.size()) {
                                                        self->answer(titles[index]);
                                                    }
                                                }
                                            });
    setView(card_);
}

void ChoiceSheetController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Buttons are built at each appearance rather than in loadView(), so the sheet shows the
    // choices as they stand when it comes up.
    std::vector<AlertCardView::ButtonSpec> buttons;
    for (const auto& title : answerTitles()) {
        buttons.push_back(
            {title, title == cancelTitle ? AlertActionStyle::Cancel : AlertActionStyle::Default, true});
    }
    card_->setContents("", std::nullopt, buttons, {});
    card_->setAnchor(popover_.anchorFor(*this));
}

} // namespace platform::ui
