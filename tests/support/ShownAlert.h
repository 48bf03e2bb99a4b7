#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Window;
}

namespace testsupport {

// What a person would answer first in the window (platform::ui::topmostAnswerable: an alert
// card, else the topmost presented alert or sheet): its title and message (empty for a
// presentation without them) and its buttons' titles.
struct ShownAlert {
    std::string title;
    std::optional<std::string> message;
    std::vector<std::string> buttons;
};

// Nothing when nothing in the window waits for an answer.
std::optional<ShownAlert> shownAlert(const platform::ui::Window& window);

// Chooses the button of that presentation; false when there is none or it has no such button.
bool answerShownAlert(const platform::ui::Window& window, std::string_view button);

} // namespace testsupport
