#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Window;

// A presentation that waits for a person to choose one of its buttons: alerts, action sheets,
// the share sheet, the image picker. Tests and the script driver answer it by the button's
// title, with the same effect as a tap on that button.
class Answerable {
public:
    // The titles of the buttons offered now, in the order they are shown.
    virtual std::vector<std::string> answerTitles() const = 0;
    // False, and no effect, when no enabled button has that title.
    virtual bool answer(std::string_view title) = 0;

protected:
    ~Answerable() = default;
};

// What a person would answer first in the window: the top alert card, else the topmost
// presented controller that waits for an answer; nothing when none does.
std::shared_ptr<Answerable> topmostAnswerable(const Window& window);

inline bool answer(Answerable& presentation, std::string_view title) {
    return presentation.answer(title);
}

} // namespace platform::ui
