#include "foundation/VelkAlertView.h"

namespace harrowmere {

std::shared_ptr<VelkAlertView> VelkAlertView::make(std::string title, std::optional<std::string> message,
                                                   std::optional<Actions> actions) {
    auto alert = std::make_shared<VelkAlertView>();
    alert->setTitle(std::move(title));
    alert->setMessage(std::move(message));
    alert->actions = std::move(actions);
    if (alert->actions) {
        for (const auto& action : *alert->actions) {
            alert->addButton(action.name.value_or(""));
        }
    } else {
        alert->addButton("OK");
    }
    alert->setDelegate(std::static_pointer_cast<platform::ui::AlertViewDelegate>(alert));
    return alert;
}

void VelkAlertView::clickedButtonAt(platform::ui::AlertView& /*alertView*/, std::size_t buttonIndex) {
    if (actions && buttonIndex < actions->size()) {
        // Copied first: the action may replace the list it belongs to.
        const auto action = (*actions)[buttonIndex].action;
        if (action) {
            action();
            return;
        }
    }
    dismiss(buttonIndex, true);
}

} // namespace harrowmere
