/*
 * Declares a listing screen that acts as its own table source, search updater, location delegate
 * and filter delegate, so that these callbacks all work on one shared state. Posts move from an
 * answer into arrayOfItems and from there, narrowed and sorted, into filteredArray, which the
 * table shows. Searches end later than they start, so an answer travels with the city it was asked
 * for.
 */
#pragma once

#include "classifieds/ApplyCraigsListView.h"
#include "classifieds/ListingAnswer.h"
#include "classifieds/ListingLists.h"
#include "classifieds/Post.h"
#include "foundation/VelkViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/controllers/SearchController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// The posts of one category code in one city: the saved city's at once, the device's city
// once location is allowed, a searchable list and a settings button that opens the filter
// page for the city, sub-category, sort order and images-only choice.
class VelkCraigsListVC : public VelkViewController,
                         public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate,
                         public platform::ui::SearchResultsUpdating,
                         public platform::ui::SearchBarDelegate,
                         public platform::kits::LocationManagerDelegate,
                         public ApplyFiltersDelegate {
public:
    VelkCraigsListVC();

    // The rows as shown, in table order; a row's index is an index into this list. It is derived
    // from arrayOfItems and can be rebuilt at any time.
    std::vector<Post> filteredArray;
    // The posts of the last answer taken, unfiltered. Searching and filtering copy from it and
    // leave it unchanged, which is what makes them reversible.
    std::vector<Post> arrayOfItems;
    std::vector<SubCategory> arrayOfSubCategories;
    std::vector<City> arrayOfCities;
    StateNames abbreviations;
    std::shared_ptr<platform::ui::TableView> tableViewForDisplayingPost =
        std::make_shared<platform::ui::TableView>();
    // The label searched for, as it goes into the site's host name. Empty until a city is saved,
    // located or chosen, and no filter search is sent while it is.
    std::string city;
    std::string category;
    std::string displayCategory;
    std::string filterType;
    // Has to be set before filterAndSortPostings runs, which reads it from here and not from an
    // argument.
    bool hasImages = false;
    std::shared_ptr<platform::ui::BarButtonItem> rightButton;
    std::shared_ptr<platform::ui::SearchController> searchCon =
        std::make_shared<platform::ui::SearchController>();
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();
    // True while the device's city is still to be looked up; cleared when the lookup starts, not
    // when it ends.
    bool changingCity = true;
    // Set after the first layout pass, so that the frame, button, location and saved-city setup is
    // not repeated.
    bool didLayoutSubviews = false;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void displaySettingsPage();
    void resignKeyboardHidden();
    void filterContentForSearchText(const std::string& searchText, const std::string& scope);
    void cityMatched(std::optional<std::string> name, const std::shared_ptr<platform::ui::View>& overlay);

    // An empty city keeps the current one. The category id is not used: the sub-category is
    // matched by the text in the last argument.
    void applyFilters(const std::string& city, std::int64_t categoryId, bool hasImages,
                      const std::string& filterType, const std::string& category) override;

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void updateSearchResults(platform::ui::SearchController& controller) override;
    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus) override;

private:
    // The shared pointer handed out as delegate and turned into weak pointers for callbacks.
    std::shared_ptr<VelkCraigsListVC> self();
    void startLocationUpdates();
    void checkLocationAuthorization();
    void showLocationServicesAlert();
    void locateCurrentCity();
    // Searches the current city; the answer goes to receivePostings, then to `next`.
    void searchCity(std::function<void(VelkCraigsListVC&)> next);
    // `searched` is the city the answer belongs to, which need not be `city` any more.
    void receivePostings(const std::string& searched, platform::Result<std::vector<Post>> answer);
    // Reloads the rows and shows the list's message while there are none.
    void reloadPosts();
    void filterAndSortPostings(const std::string& subCategory, const std::string& sortCode);

    platform::ObserverSubscription keyboardObserver_;
    // Decides whether an answer replaces the posts, and supplies the message shown when there are
    // no rows.
    ListedCity listedCity_;
    std::shared_ptr<platform::ui::Label> emptyLabel_ = std::make_shared<platform::ui::Label>();
};

} // namespace harrowmere
