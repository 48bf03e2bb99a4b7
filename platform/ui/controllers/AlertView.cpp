/*
 * Runs classic alerts through one queue for the whole process, whose front is the alert on screen
 * or about to be. show() joins the queue, present() fills the card and puts it in the key window,
 * and dismiss() leaves the queue and presents the next in line. The queue shares ownership, so an
 * alert stays alive while shown or waiting even if its creator lets go. visible_ tells a front
 * alert that is up from one whose turn has just come.
 */
#include "platform/ui/controllers/AlertView.h"

#include "platform/core/ProcessState.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"

#include <algorithm>
#include <deque>

namespace platform::ui {

namespace {

// The alert up now first, then those waiting, in the order they were shown.
std::deque<std::shared_ptr<AlertView>>& alertQueue() {
    struct Holder {
        std::deque<std::shared_ptr<AlertView>> queue;
    };
    return ProcessState::current().member<Holder>().queue;
}

} // namespace

AlertView::AlertView() = default;

AlertView::AlertView(const graphics::Rect& frame) : View(frame) {}

AlertView::~AlertView() = default;

std::size_t AlertView::addButton(std::string title) {
    buttonTitles_.push_back(std::move(title));
    return buttonTitles_.size() - 1;
}

std::optional<std::string> AlertView::buttonTitle(std::size_t index) const {
    if (index >= buttonTitles_.size()) {
        return std::nullopt;
    }
    return buttonTitles_[index];
}

void AlertView::show() {
    auto& queue = alertQueue();
    const auto self = platform::sharedFrom(*this);
    // An alert already up or waiting keeps its single place, so showing it twice does nothing
    // more.
    if (std::ranges::find(queue, self) != queue.end()) {
        return;
    }
    queue.push_back(self);
    // The new alert is at the front only if the queue was empty. With A up, showing B gives [A,
    // B], and B waits for A's dismissal.
    if (queue.front() == self) {
        present();
    }
}

void AlertView::present() {
    // The card is made once and reused if the alert is shown again, while its contents are rebuilt
    // each time, so text set while waiting is still picked up.
    if (!card_) {
        card_ = std::make_shared<AlertCardView>(AlertCardView::Kind::Alert,
                                                [weakSelf = platform::weakFrom(*this)](std::size_t index) {
                                                    if (const auto self = weakSelf.lock()) {
                                                        self->tapButton(index);
                                                    }
                                                });
        addSubview(card_);
    }
    std::vector<AlertCardView::ButtonSpec> buttons;
    for (std::size_t index = 0; index < buttonTitles_.size(); ++index) {
        buttons.push_back({buttonTitles_[index],
                           cancelButtonIndex_ == index ? AlertActionStyle::Cancel : AlertActionStyle::Default,
                           true});
    }
    card_->setContents(title_, message_, buttons, {});
    if (const auto listener = delegate()) {
        listener->willPresentAlertView(*this);
    }
    // Set between the two delegate calls, and even without a key window, so that the alert can be
    // answered when nothing is drawn.
    visible_ = true;
    if (const auto window = Application::shared().keyWindow()) {
        setFrame(window->bounds());
        window->addAlertCard(shared_from_this());
        layoutIfNeeded();
    }
    if (const auto listener = delegate()) {
        listener->didPresentAlertView(*this);
    }
}

void AlertView::layoutSubviews() {
    if (card_) {
        card_->setFrame(bounds());
    }
}

void AlertView::tapButton(std::size_t index) {
    if (!visible_ || index >= buttonTitles_.size()) {
        return;
    }
    // The queue may hold the last reference, and the delegate can drop it by dismissing the alert,
    // so this one keeps the object alive until the call ends.
    const auto self = shared_from_this();
    if (const auto listener = delegate()) {
        listener->clickedButtonAt(*this, index);
    }
    // The delegate may have dismissed the alert already.
    dismiss(index, true);
}

void AlertView::dismiss(std::size_t buttonIndex, bool /*animated*/) {
    if (!visible_) {
        return;
    }
    const auto self = platform::sharedFrom(*this);
    if (const auto listener = delegate()) {
        listener->willDismissWithButtonIndex(*this, buttonIndex);
    }
    // Cleared before the delegate hears of the dismissal, so a further dismiss() from
    // didDismissWithButtonIndex returns at once.
    visible_ = false;
    removeFromSuperview();
    auto& queue = alertQueue();
    std::erase(queue, self);
    if (const auto listener = delegate()) {
        listener->didDismissWithButtonIndex(*this, buttonIndex);
    }
    // The delegate may have shown another alert just now. If the queue was empty, that one has
    // already presented itself, and the visible_ test keeps it from being presented twice.
    if (!queue.empty() && !queue.front()->visible_) {
        queue.front()->present();
    }
}

std::vector<std::string> AlertView::answerTitles() const {
    return visible_ ? buttonTitles_ : std::vector<std::string>{};
}

bool AlertView::answer(std::string_view title) {
    // When titles repeat, the first button with the title is tapped.
    const auto found = std::ranges::find(buttonTitles_, title);
    if (!visible_ || found == buttonTitles_.end()) {
        return false;
    }
    tapButton(static_cast<std::size_t>(found - buttonTitles_.begin()));
    return true;
}

std::shared_ptr<AlertView> AlertView::current() {
    const auto& queue = alertQueue();
    // The front alert can be not yet visible, for example while its delegate handles
    // willPresentAlertView, and then there is no current alert.
    return queue.empty() || !queue.front()->visible_ ? nullptr : queue.front();
}

std::size_t AlertView::waitingCount() {
    const auto& queue = alertQueue();
    // The front alert is not counted as waiting, so a queue of three gives 2.
    return queue.empty() ? 0 : queue.size() - 1;
}

} // namespace platform::ui
