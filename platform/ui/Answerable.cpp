#include "platform/ui/Answerable.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <ranges>

namespace platform::ui {

std::shared_ptr<Answerable> topmostAnswerable(const Window& window) {
    for (const auto& card : window.alertCards() | std::views::reverse) {
        if (auto answerable = std::dynamic_pointer_cast<Answerable>(card)) {
            return answerable;
        }
    }
    const auto chain = window.presentedChain();
    for (const auto& presented : chain | std::views::reverse) {
        if (auto answerable = std::dynamic_pointer_cast<Answerable>(presented)) {
            return answerable;
        }
    }
    return nullptr;
}

} // namespace platform::ui
