#pragma once

#include "platform/core/Object.h"
#include "platform/ui/views/SearchBar.h"

#include <memory>

namespace platform::ui {

class SearchController;

// Told whenever the search's text or its being active changes.
class SearchResultsUpdating {
public:
    virtual void updateSearchResults(SearchController&) = 0;

protected:
    ~SearchResultsUpdating() = default;
};

// A search bar that shows its results in place: the owner puts the bar where it likes (a
// table's header) and refreshes its rows when told. The search becomes active when the user
// starts editing the bar and stays active until deactivated or cancelled; while active the bar
// shows its Cancel button, which clears the text and ends the search. The bar's own delegate
// stays free for the owner.
class SearchController : public platform::Object, public std::enable_shared_from_this<SearchController> {
public:
    SearchController();

    const std::shared_ptr<SearchBar>& searchBar();
    std::shared_ptr<SearchResultsUpdating> searchResultsUpdater() const { return updater_.lock(); }
    void setSearchResultsUpdater(std::weak_ptr<SearchResultsUpdating> updater) {
        updater_ = std::move(updater);
    }

    bool isActive() const { return active_; }
    // Deactivating also ends editing in the bar.
    void setActive(bool active);

    // Kept for whoever reads them: results are shown in place, over nothing.
    bool dimsBackgroundDuringPresentation() const { return dimsBackground_; }
    void setDimsBackgroundDuringPresentation(bool dims) { dimsBackground_ = dims; }
    bool hidesNavigationBarDuringPresentation() const { return hidesNavigationBar_; }
    void setHidesNavigationBarDuringPresentation(bool hides) { hidesNavigationBar_ = hides; }

private:
    void connectBar();
    void update();

    std::shared_ptr<SearchBar> bar_;
    bool connected_ = false;
    std::weak_ptr<SearchResultsUpdating> updater_;
    bool active_ = false;
    bool dimsBackground_ = true;
    bool hidesNavigationBar_ = true;
};

} // namespace platform::ui
