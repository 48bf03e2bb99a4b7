#pragma once

#include "classifieds/CraigsListView.h"
#include "classifieds/ListingAnswer.h"
#include "classifieds/ListingLists.h"
#include "classifieds/Post.h"
#include "foundation/VelkViewController.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/PickerView.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TableView.h"
#include "runtime/StoredKeys.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// Which list the shared picker shows.
enum class DataSourceFilterType { category, city, filter, sortBy };

// The posts of one category of the classified-ads site in one city, found from the device's
// location, the stored city or the user's choice. One picker at a time chooses the
// sub-category, the city, the image filter or the sort order; the search bar narrows the
// rows by title; the map button shows the listed posts on a map; a row opens its post.
class VelkCraigsListViewController : public VelkViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public platform::ui::SearchBarDelegate,
                                     public platform::ui::PickerViewDataSource,
                                     public platform::ui::PickerViewDelegate,
                                     public CraigListViewSelectionDelegate,
                                     public platform::kits::LocationManagerDelegate {
public:
    static constexpr double rowHeight = 250;
    static constexpr double pickerRowHeight = 50;
    static constexpr std::string_view askLocationKey = storedKeys::askCraigsLocation;
    static constexpr std::string_view cityKey = storedKeys::classifiedsCity;

    VelkCraigsListViewController();

    // Loaded from "CraigslistView" on first use.
    const std::shared_ptr<CraigsListView>& contentView();

    std::vector<Post> arrayOfItems;
    std::vector<Post> filteredArray;
    std::vector<SubCategory> arrayOfSubCategories;
    std::vector<City> arrayOfCities;
    StateNames abbreviations;
    std::string category;
    std::string city;
    std::vector<std::string> dataSource;
    DataSourceFilterType dataSourceType = DataSourceFilterType::category;
    int categorySelectedRow = 0;
    int citySelectedRow = 0;
    int filterSelectedRow = 0;
    int sortBySelectedRow = 0;
    std::string sourceTitleSubCategory = "Category";
    std::string sourceTitleCity;
    std::string sourceTitleFilter = "No Filter";
    std::string sourceTitleSort = "Most Recent";
    bool searching = false;
    bool changingCity = true;
    bool subviewsLaidOut = false;
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();
    std::shared_ptr<platform::ui::View> alphaLayer = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::View> pickerViewBackground = std::make_shared<platform::ui::View>();
    std::shared_ptr<platform::ui::Label> emptyLabel = std::make_shared<platform::ui::Label>();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    void changeCityRegular();
    void changeCityToCurrentLocation();
    void getAbbreviations();
    void loadPostings(std::function<void()> then);
    void applyListingFilters();
    void dismissPicker();
    void theDismissPicker();

    void categoryChanged() override;
    void filterCraigResults() override;
    void sortResults() override;
    void changeCity() override;
    void displayMap() override;

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
        return rowHeight;
    }
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

    int numberOfComponents(platform::ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
    std::optional<double> rowHeightForComponent(platform::ui::PickerView&, int) override {
        return pickerRowHeight;
    }
    // A label per row, so that the row reads as its entry.
    std::shared_ptr<platform::ui::View>
    viewForRow(platform::ui::PickerView&, int row, int component,
               const std::shared_ptr<platform::ui::View>& reusing) override;
    void didSelectRow(platform::ui::PickerView&, int row, int component) override;

    void textDidChange(platform::ui::SearchBar&, const std::string& text) override;
    void searchButtonClicked(platform::ui::SearchBar&) override;

    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus status) override;

private:
    std::shared_ptr<VelkCraigsListViewController> self();
    void askAboutLocation();
    void useLocation();
    // The location flow is over: with a city its posts load, without one the picker opens.
    void locationFlowEnded(std::optional<std::string> chosen,
                           const std::shared_ptr<platform::ui::View>& overlay);
    void showPicker(std::vector<std::string> rows, DataSourceFilterType type, int selectedRow);
    void recordChoice(int row);
    void reloadPosts();
    void showEmptyMessage();

    std::shared_ptr<CraigsListView> contentView_;
    ListedCity listedCity_;
};

} // namespace harrowmere
