#pragma once

#include "platform/ui/controllers/AlertCardView.h"
#include "platform/ui/controllers/Answerable.h"
#include "platform/ui/views/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual void clickedButtonAt(AlertView& /*alertView*/, std::size_t /*buttonIndex*/) {}
    virtual void willPresentAlertView(AlertView& /*alertView*/) {}
    virtual void didPresentAlertView(AlertView& /*alertView*/) {}
    virtual void willDismissWithButtonIndex(AlertView& /*alertView*/, std::size_t /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView& /*alertView*/, std::size_t /*buttonIndex*/) {}
    virtual void alertViewCancel(AlertView& /*alertView*/) {}

protected:
    ~AlertViewDelegate() = default;
};

// The classic alert: a title, a message and a row of buttons, shown on its own over the key
// window. One classic alert is up at a time; one shown meanwhile waits behind it and comes up
// when it goes. A tap on a button tells the delegate, then the alert goes away.
class AlertView : public View, public Answerable {
public:
    AlertView();
    explicit AlertView(const graphics::Rect& frame);
    ~AlertView() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The new button's index.
    std::size_t addButton(std::string title);
    std::size_t numberOfButtons() const { return buttonTitles_.size(); }
    std::optional<std::string> buttonTitle(std::size_t index) const;
    const std::optional<std::size_t>& cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(std::optional<std::size_t> index) { cancelButtonIndex_ = index; }

    void show();
    // Takes the alert away as if that button had been tapped, without telling clickedButtonAt.
    void dismiss(std::size_t buttonIndex, bool animated);
    bool isVisible() const { return visible_; }

    // A person's tap on the button at that index.
    void tapButton(std::size_t index);
    std::vector<std::string> answerTitles() const override;
    bool answer(std::string_view title) override;

    const std::shared_ptr<AlertCardView>& cardView() const { return card_; }

    // The classic alert up now, and those waiting behind it.
    static std::shared_ptr<AlertView> current();
    static std::size_t waitingCount();

    void layoutSubviews() override;

private:
    void present();

    std::string title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    std::optional<std::size_t> cancelButtonIndex_;
    std::shared_ptr<AlertCardView> card_;
    bool visible_ = false;
};

} // namespace platform::ui
