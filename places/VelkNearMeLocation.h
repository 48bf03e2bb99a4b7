#pragma once

#include "foundation/VelkViewController.h"
#include "places/VelkNearMeHelper.h"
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

// The configured places within a radius of the device, nearest first, in a searchable list
// that grows page by page as the user reaches its end. A row offers driving directions, the
// place's own screen, or a choice of the two.
class VelkNearMeLocation : public VelkViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public platform::ui::SearchResultsUpdating,
                           public platform::ui::SearchBarDelegate,
                           public platform::kits::LocationManagerDelegate {
public:
    static constexpr int loadingIconTag = 5001;
    static constexpr int loadingLabelTag = 5002;

    VelkNearMeLocation();

    std::shared_ptr<platform::ui::TableView> locationTableView = std::make_shared<platform::ui::TableView>();
    std::shared_ptr<platform::ui::SearchController> searchCon =
        std::make_shared<platform::ui::SearchController>();
    PlaceList filteredArray;
    // The paged list as last loaded.
    PlaceList filteredTempArray;
    PlaceList locationsArray;
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();
    bool ran = false;
    std::vector<std::string> categories;
    std::shared_ptr<platform::ui::BarButtonItem> rightButton;
    bool displayingLoadImage = false;
    std::optional<bool> haveLocationAccess;
    bool didEndReached = false;
    int lowerBound = 0;
    int upperBound = VelkNearMeHelper::windowWidth;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void checkLocationAccess();
    void showLocationServicesAlert();
    void displayLoadImage();
    void loadLocations();
    void finishLoading();
    void loadCategories();
    static bool isSearchMatch(const Place& place, const std::string& searchText);
    void loadMoreInformation(const std::string& screenItemID);
    void loadDirections(const Place& item);
    void filterContentForSearchText(const std::string& searchText, const std::string& scope);
    void resignKeyboardHidden();
    void filterCategory();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
    void willDisplayCell(platform::ui::TableView&, platform::ui::TableViewCell&,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void updateSearchResults(platform::ui::SearchController& controller) override;

    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus) override;
    void didUpdateLocations(platform::kits::LocationManager&,
                            const std::vector<platform::kits::Location>& locations) override;

private:
    std::shared_ptr<VelkNearMeLocation> self();
    // The screen's places: the file (read once) or the inline list; nothing when neither.
    std::optional<PlaceList> takePlaces();
    void storePage(NearMePage page, bool measuredWithLocation);
    void loadFailed();
    void removeLoadImage();
    bool isSearching() const;
    // Reloads the rows and says why the paged list is empty, when it is.
    void reloadRows();
    // Below the search bar, over the rest of the list's usable part.
    void placeEmptyListLabel();
    // The view's height less what the tab bar and the banner cover.
    double usableHeight();

    platform::ObserverSubscription keyboardObserver_;
    // Only one load runs at a time.
    bool loading_ = false;
    // The last load found no device location; the first fix loads the list again.
    bool loadedWithoutLocation_ = false;
    std::optional<PlaceList> cachedPlaces_;
    // Why the last load listed no place; nothing before a load or a refusal of access.
    std::optional<std::string> emptyListMessage_;
    std::shared_ptr<platform::ui::Label> emptyListLabel_ = std::make_shared<platform::ui::Label>();
};

} // namespace harrowmere
