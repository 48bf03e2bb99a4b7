/*
 * Runs a listing screen whose rows come from one search at a time. A city arrives from the saved
 * settings, the device's location or the filter page and goes through searchCity; receivePostings
 * then stores the answer in arrayOfItems, and the step passed along filters or just reloads. The
 * table reads filteredArray, which is rebuilt from arrayOfItems on each search or filter.
 * Callbacks that may outlive the screen hold it weakly and do nothing once it is gone.
 */
#include "classifieds/VelkCraigsListVC.h"

#include "classifieds/BusyOverlay.h"
#include "classifieds/CityChoice.h"
#include "classifieds/CraigsListTableViewCell.h"
#include "classifieds/ListingAnswer.h"
#include "classifieds/PostOrdering.h"
#include "classifieds/PostPage.h"
#include "classifieds/PostingSearch.h"
#include "foundation/AssetImage.h"
#include "foundation/ItemSettings.h"
#include "foundation/VelkAlertView.h"
#include "foundation/ViewExtensions.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/core/SharedFromThis.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/StoredKeys.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkTheme.h"

namespace harrowmere {

namespace ui = platform::ui;
namespace kits = platform::kits;

namespace {

// A post counts as having a picture only if noURL is unset and its thumbnail address is present
// and not empty.
bool hasPicture(const Post& post) {
    return !post.noURL && post.imageThumbnailURL && !post.imageThumbnailURL->empty();
}

} // namespace

VelkCraigsListVC::VelkCraigsListVC() = default;

std::shared_ptr<VelkCraigsListVC> VelkCraigsListVC::self() {
    return platform::sharedFrom(*this);
}

void VelkCraigsListVC::viewDidLoad() {
    VelkViewController::viewDidLoad();
    category = itemText(*screenData(), "category").value_or("");
    tableViewForDisplayingPost->setDelegate(self());
    tableViewForDisplayingPost->setDataSource(self());
    registerPostRow(*tableViewForDisplayingPost);
    tableViewForDisplayingPost->setTableHeaderView(searchCon->searchBar());
    searchCon->searchBar()->setTintColor(platform::graphics::colors::white);
    searchCon->setSearchResultsUpdater(self());
    searchCon->searchBar()->setDelegate(self());
    searchCon->setDimsBackgroundDuringPresentation(false);
    searchCon->searchBar()->setBarTintColor(navigationBarColor());
    // The observer is kept by the screen, so its callback holds the screen weakly; a strong
    // pointer here would keep the screen alive through its own subscription.
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::willHideNotification, [weak = std::weak_ptr<VelkCraigsListVC>(self())](const auto&) {
            if (const auto screen = weak.lock()) {
                screen->resignKeyboardHidden();
            }
        });
    view()->addSubview(tableViewForDisplayingPost);
    arrayOfSubCategories = GetCraigData::loadSubCategories();
    std::ranges::sort(arrayOfSubCategories, {}, &SubCategory::categoryName);
    arrayOfCities = GetCraigData::loadCities();
    // Cities are ordered by state name alone. This sort is not stable, so the order of cities
    // within one state is not fixed.
    std::ranges::sort(arrayOfCities, {}, &City::stateDisplayName);
    abbreviations = GetCraigData::loadStateAbbreviations();
}

void VelkCraigsListVC::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // Layout can run many times, but what follows is done once: a second pass would make another
    // settings button and send the saved city's search again. It waits for layout, not
    // viewDidLoad, because the table takes its frame from the view's bounds.
    if (didLayoutSubviews) {
        return;
    }
    tableViewForDisplayingPost->setFrame(view()->bounds());
    auto inset = tableViewForDisplayingPost->contentInset();
    // The inset lets the last row scroll clear of the banner at the bottom.
    inset.bottom = shownBannerHeight();
    tableViewForDisplayingPost->setContentInset(inset);
    const auto openSettings = [weak = std::weak_ptr<VelkCraigsListVC>(self())](auto&) {
        if (const auto screen = weak.lock()) {
            screen->displaySettingsPage();
        }
    };
    const auto icon = assetImage("settings128");
    rightButton =
        icon ? std::make_shared<ui::BarButtonItem>(*icon, ui::BarButtonItemStyle::Plain, openSettings)
             : std::make_shared<ui::BarButtonItem>("Settings", ui::BarButtonItemStyle::Plain, openSettings);
    navigationItem()->setRightBarButtonItem(rightButton);
    startLocationUpdates();
    // The saved city is searched without waiting for the location, so there can be posts to read
    // while the device's city is still being looked up.
    if (const auto saved = platform::UserDefaults::standard().string(storedKeys::classifiedsCity)) {
        city = *saved;
        searchCity([](VelkCraigsListVC& screen) { screen.reloadPosts(); });
    }
    didLayoutSubviews = true;
}

void VelkCraigsListVC::startLocationUpdates() {
    locationManager->desiredAccuracy = kits::LocationManager::bestAccuracy;
    locationManager->startUpdatingLocation();
    locationManager->setDelegate(self());
    if (kits::LocationManager::locationServicesEnabled()) {
        checkLocationAuthorization();
    }
}

void VelkCraigsListVC::didChangeAuthorization(kits::LocationManager&, kits::AuthorizationStatus) {
    checkLocationAuthorization();
}

void VelkCraigsListVC::checkLocationAuthorization() {
    const auto status = kits::LocationManager::authorizationStatus();
    if (status == kits::AuthorizationStatus::authorizedAlways ||
        status == kits::AuthorizationStatus::authorizedWhenInUse) {
        // changingCity starts true and is cleared by locateCurrentCity, and nothing in this class
        // sets it again. The authorization callback can come more than once, but the device's city
        // is looked up just the first time.
        if (changingCity) {
            platform::consoleLine("change the city");
            locateCurrentCity();
        }
        return;
    }
    locationManager->requestWhenInUseAuthorization();
    showLocationServicesAlert();
    platform::consoleLine("display it would be a better experience with location manager on");
}

void VelkCraigsListVC::showLocationServicesAlert() {
    VelkAlertView::make("Location Services Needed", "Please go to settings and enable location services",
                        VelkAlertView::Actions{{{}, "OK"}})
        ->show();
}

void VelkCraigsListVC::locateCurrentCity() {
    // Cleared before the lookup starts, so an authorization callback that comes during it does not
    // start a second one.
    changingCity = false;
    const auto overlay = putUpBusyOverlay(*view());
    GetCraigData::locateListedCity(
        locationManager, arrayOfCities, abbreviations,
        [weak = std::weak_ptr<VelkCraigsListVC>(self()), overlay](std::optional<std::string> chosen) {
            if (const auto screen = weak.lock()) {
                screen->cityMatched(std::move(chosen), overlay);
            }
        });
}

void VelkCraigsListVC::cityMatched(std::optional<std::string> name,
                                   const std::shared_ptr<ui::View>& overlay) {
    // Without a city the list stays as it is and the screen takes touches again.
    if (!name) {
        takeDownBusyOverlay(*overlay, *view());
        return;
    }
    city = std::move(*name);
    // The step passed to searchCity also runs after a failed search, so the overlay is taken down
    // either way and cannot stay over the list.
    searchCity([overlay](VelkCraigsListVC& screen) {
        screen.reloadPosts();
        takeDownBusyOverlay(*overlay, *screen.view());
    });
}

// Searches for the current category and city. `searched` is a copy of the city as it was asked
// for, because `city` may have changed by the time the answer comes. While the screen lives,
// `next` runs after receivePostings on success and on failure alike; it has to reload the table,
// since the rows may have been replaced.
void VelkCraigsListVC::searchCity(std::function<void(VelkCraigsListVC&)> next) {
    GetCraigData::searchPostings(category, city,
                                 [weak = std::weak_ptr<VelkCraigsListVC>(self()), next = std::move(next),
                                  searched = city](platform::Result<std::vector<Post>> answer) {
                                     if (const auto screen = weak.lock()) {
                                         screen->receivePostings(searched, std::move(answer));
                                         next(*screen);
                                     }
                                 });
}

void VelkCraigsListVC::receivePostings(const std::string& searched,
                                       platform::Result<std::vector<Post>> answer) {
    // When the answer is taken, the rows start again as the full list, without any earlier filter;
    // a caller that wants one applies it in its next step. When it is not, the rows stay as they
    // were.
    if (listedCity_.takeAnswer(searched, arrayOfCities, std::move(answer), arrayOfItems)) {
        filteredArray = arrayOfItems;
    }
    view()->setUserInteractionEnabled(true);
}

// Reloads the rows and places the message for an empty list in the part of the table that can be
// seen. For a table 800 high with a search bar of 50 and a banner of 60, the message area starts
// 50 lower and is 690 high; the lower limit of 0 keeps a small table from giving a negative
// height.
void VelkCraigsListVC::reloadPosts() {
    tableViewForDisplayingPost->reloadData();
    auto area = tableViewForDisplayingPost->frame();
    const double header = searchCon->searchBar()->frame().height();
    area.origin.y += header;
    area.size.height = std::max(0.0, area.size.height - header - shownBannerHeight());
    showListMessage(emptyLabel_, tableViewForDisplayingPost, *view(), area, filteredArray.empty(),
                    listedCity_.emptyMessage());
}

void VelkCraigsListVC::applyFilters(const std::string& chosenCity, std::int64_t /*categoryId*/, bool images,
                                    const std::string& sortCode, const std::string& subCategory) {
    displayCategory = subCategory;
    // Stored before the search because filterAndSortPostings reads hasImages from the screen,
    // while the sub-category and sort code are passed to it as arguments.
    hasImages = images;
    filterType = sortCode;
    // A page applied without a city keeps the current one; with none there is no site to ask.
    if (!chosenCity.empty()) {
        city = chosenCity;
    }
    // With no city chosen now or before, the posts at hand are filtered without a request.
    if (city.empty()) {
        filterAndSortPostings(subCategory, sortCode);
        return;
    }
    searchCity([subCategory, sortCode](VelkCraigsListVC& screen) {
        screen.filterAndSortPostings(subCategory, sortCode);
    });
}

// Starts from arrayOfItems each time, so choices do not pile up: going back from one sub-category
// to another brings back the posts that the first had removed.
void VelkCraigsListVC::filterAndSortPostings(const std::string& subCategory, const std::string& sortCode) {
    filteredArray = arrayOfItems;
    // An untouched page sends the screen's own category code, which stands for all of it.
    if (subCategory != allSubCategories && subCategory != category) {
        filteredArray = postsInSubCategory(filteredArray, arrayOfSubCategories, subCategory);
    }
    if (hasImages) {
        std::erase_if(filteredArray, [](const Post& post) { return !hasPicture(post); });
    }
    sortPosts(filteredArray, postOrderFromCode(sortCode));
    reloadPosts();
}

void VelkCraigsListVC::displaySettingsPage() {
    auto page =
        std::dynamic_pointer_cast<ApplyCraigsListView>(getViewWithAClass(ApplyCraigsListView::nibName));
    // A missing layout, or one of another class, both end here as null, since the cast gives null
    // for the wrong class.
    if (page == nullptr) {
        platform::fatalError("The layout \"CraigsListFilterView\" does not make a filter page.");
    }
    // Nine tenths of the list's part in sight: below the search bar, above the tab bar and banner.
    const double top = searchCon->searchBar()->frame().height();
    // With a view 400 wide, a screen height of 850 and a search bar of 50, the list is 400 by 800
    // with its middle at 200, 450. The page is then 360 by 720 and starts at 20, 90, leaving equal
    // margins on opposite sides.
    const platform::graphics::Rect list{0, top, view()->bounds().width(),
                                        std::max(0.0, screenHeight() - top)};
    page->setFrame({list.midX() - list.width() * 0.45, list.midY() - list.height() * 0.45, list.width() * 0.9,
                    list.height() * 0.9});
    const auto accent = navigationBarColor();
    if (accent) {
        page->layer().setBorderColor(*accent);
    }
    page->layer().setBorderWidth(2);
    page->layer().setCornerRadius(5);
    page->categoriesDataSource = subCategoryNames(arrayOfSubCategories, category);
    page->citiesDataSource = arrayOfCities;
    page->filterSegment->setTintColor(accent);
    page->hasImageToggle->setTintColor(accent);
    page->hasImageToggle->setOnTintColor(accent);
    page->applyFiltersButton->setTitleColor(accent, ui::controlState::Normal);
    // The toggle is set only for the off case; when images are wanted it keeps the state it has
    // from the layout.
    if (!hasImages) {
        page->hasImageToggle->setOn(false, false);
    }
    page->parentCategory = category;
    page->setup();
    // The page starts at the city listed, so that applying it untouched keeps that city.
    page->showCity(city);
    page->delegate = self();
    view()->addSubview(page);
}

void VelkCraigsListVC::filterContentForSearchText(const std::string& searchText,
                                                  const std::string& /*scope*/) {
    if (searchText.empty()) {
        // The search goes over arrayOfItems, not the rows now shown, so that deleting a letter
        // brings back posts which the longer text had left out.
        filteredArray = arrayOfItems;
    } else {
        // Untitled posts are only reported here; the loop removes nothing.
        for (const auto& post : arrayOfItems) {
            if (!post.postingTitle) {
                platform::consoleLine(
                    "Need to have a title for all child items for VelkNearMeLocation Plugin");
            }
        }
        filteredArray = postsMatchingTitle(arrayOfItems, searchText);
    }
    reloadPosts();
}

void VelkCraigsListVC::updateSearchResults(ui::SearchController& controller) {
    filterContentForSearchText(controller.searchBar()->text(), "");
}

void VelkCraigsListVC::resignKeyboardHidden() {
    // Search mode ends only when the bar is empty. Hiding the keyboard with text still in it
    // leaves the search active, so its results stay in sight.
    if (searchCon->searchBar()->text().empty()) {
        searchCon->setActive(false);
    }
    reloadPosts();
}

// filteredArray is the table's only source of rows. A change to it has to be followed by
// reloadPosts in the same turn, or the table may ask for a row past the end, where at() throws.
int VelkCraigsListVC::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(filteredArray.size());
}

std::optional<double> VelkCraigsListVC::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return VelkHelper::isIpad() ? 350 : 250;
}

std::shared_ptr<ui::TableViewCell> VelkCraigsListVC::cellForRowAt(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    // The cast is not checked: it relies on this reuse identifier being registered for
    // CraigsListTableViewCell, so registration and cast have to change together.
    auto cell = std::static_pointer_cast<CraigsListTableViewCell>(
        tableView.dequeueReusableCell(CraigsListTableViewCell::reuseIdentifier, indexPath));
    showPost(cell, filteredArray.at(static_cast<std::size_t>(indexPath.row)), std::nullopt);
    return cell;
}

void VelkCraigsListVC::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& post = filteredArray.at(static_cast<std::size_t>(indexPath.row));
    // A post without an address still has a row, but tapping it does nothing.
    if (post.postingURL) {
        openPostPage(navigationController(), *post.postingURL);
    }
}

} // namespace harrowmere
