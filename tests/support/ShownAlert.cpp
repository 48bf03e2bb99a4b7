/*
 * Reads and answers whatever the window currently waits on. Both functions look up the topmost
 * answerable afresh, so after one answer the next call sees the presentation beneath, if there is
 * one.
 */
#include "tests/support/ShownAlert.h"

#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/Answerable.h"

namespace testsupport {

std::optional<ShownAlert> shownAlert(const platform::ui::Window& window) {
    const auto answerable = platform::ui::topmostAnswerable(window);
    if (answerable == nullptr) {
        return std::nullopt;
    }
    // Button titles come from the shared interface, but titles and messages need the concrete
    // type. A presentation of neither type keeps the empty title and no message.
    ShownAlert shown{{}, std::nullopt, answerable->answerTitles()};
    if (const auto view = std::dynamic_pointer_cast<platform::ui::AlertView>(answerable)) {
        shown.title = view->title();
        shown.message = view->message();
    } else if (const auto controller = std::dynamic_pointer_cast<platform::ui::AlertController>(answerable)) {
        shown.title = controller->alertTitle();
        shown.message = controller->message();
    }
    return shown;
}

bool answerShownAlert(const platform::ui::Window& window, std::string_view button) {
    const auto answerable = platform::ui::topmostAnswerable(window);
    return answerable != nullptr && answerable->answer(button);
}

} // namespace testsupport
