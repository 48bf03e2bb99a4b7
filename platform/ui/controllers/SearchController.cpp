/*
 * Keeps a search bar and the active state in step and reports changes to the results updater.
 * Editing events and the Cancel handler, wired once by connectBar, lead to setActive or update.
 */
#include "platform/ui/controllers/SearchController.h"

namespace platform::ui {

SearchController::SearchController() : bar_(std::make_shared<SearchBar>()) {}

const std::shared_ptr<SearchBar>& SearchController::searchBar() {
    connectBar();
    return bar_;
}

// Wired on first use rather than at construction, when the controller cannot yet hand out a
// weak reference to itself.
void SearchController::connectBar() {
    if (connected_) {
        return;
    }
    connected_ = true;
    // The controller owns the bar, so its handlers hold it weakly to avoid a cycle.
    const std::weak_ptr<SearchController> weak = weak_from_this();
    bar_->textField()->addAction(controlEvent::EditingDidBegin, [weak](Control&) {
        if (const auto controller = weak.lock()) {
            controller->setActive(true);
        }
    });
    bar_->textField()->addAction(controlEvent::EditingChanged, [weak](Control&) {
        if (const auto controller = weak.lock()) {
            controller->update();
        }
    });
    bar_->setCancelHandler([weak] {
        if (const auto controller = weak.lock()) {
            // Cleared before deactivating, so the updater called from setActive finds the text
            // already empty.
            controller->bar_->setText("");
            controller->setActive(false);
        }
    });
}

void SearchController::setActive(bool active) {
    connectBar();
    // Repeating the current state does not notify the updater.
    if (active_ == active) {
        return;
    }
    active_ = active;
    bar_->setShowsCancelButton(active);
    if (!active) {
        bar_->resignFirstResponder();
    }
    update();
}

void SearchController::update() {
    if (const auto updater = searchResultsUpdater()) {
        updater->updateSearchResults(*this);
    }
}

} // namespace platform::ui
