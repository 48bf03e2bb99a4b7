/*
 * Finds what to answer by walking the window's alert cards and then its presented controllers,
 * both from last to first, so a card wins over any controller. Entries that are not Answerable are
 * skipped, and one beneath them can still be found.
 */
#include "platform/ui/controllers/Answerable.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"

namespace platform::ui {

std::shared_ptr<Answerable> topmostAnswerable(const Window& window) {
    const auto cards = window.alertCards();
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (auto answerable = std::dynamic_pointer_cast<Answerable>(*card)) {
            return answerable;
        }
    }
    const auto chain = window.presentedChain();
    for (auto presented = chain.rbegin(); presented != chain.rend(); ++presented) {
        if (auto answerable = std::dynamic_pointer_cast<Answerable>(*presented)) {
            return answerable;
        }
    }
    return nullptr;
}

} // namespace platform::ui
