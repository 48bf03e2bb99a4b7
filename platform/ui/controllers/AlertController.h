#pragma once

#include "platform/ui/controllers/AlertCardView.h"
#include "platform/ui/controllers/Answerable.h"
#include "platform/ui/controllers/PopoverPresentation.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class AlertAction : public platform::Object {
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

enum class AlertControllerStyle { ActionSheet, Alert };

// An alert or action sheet presented over the screen, drawn as a card whose buttons are its
// actions. Choosing an action (a tap on its button, or answer() by its title) takes the alert
// away and then runs the action's handler, so that the handler may present again.
class AlertController : public ViewController, public Answerable {
public:
    AlertController(std::string title, std::optional<std::string> message, AlertControllerStyle style);

    const std::string& alertTitle() const { return alertTitle_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    AlertControllerStyle preferredStyle() const { return style_; }

    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // Only for alerts; each field is configured once, when it is added.
    void addTextField(std::function<void(View&)> configuration = {});
    const std::vector<std::shared_ptr<View>>& textFields() const { return textFields_; }

    // Used on tablets, where an action sheet is a popover.
    PopoverPresentation& popoverPresentationController() { return popover_; }

    std::vector<std::string> answerTitles() const override;
    bool answer(std::string_view title) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    const std::shared_ptr<AlertCardView>& cardView();

protected:
    double presentationDuration() const override { return 0; }

private:
    void choose(std::size_t index);
    void refreshCard();

    std::string alertTitle_;
    std::optional<std::string> message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<View>> textFields_;
    PopoverPresentation popover_;
    std::shared_ptr<AlertCardView> card_;
};

} // namespace platform::ui
