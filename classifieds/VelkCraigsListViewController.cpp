/*
 * Runs a listing screen with four pickers: sub-category, city, image filter and sort order. The
 * city comes from the device's location, the stored setting or the city picker, and loadPostings
 * fetches its posts into arrayOfItems. Closing a picker records the chosen row and either fetches
 * a new city or goes straight to applyListingFilters, which rebuilds filteredArray from the typed
 * search and the recorded choices. The pickers share one dataSource, and dataSourceType says which
 * choice its rows stand for.
 */
#include "classifieds/VelkCraigsListViewController.h"

#include "classifieds/BusyOverlay.h"
#include "classifieds/CityChoice.h"
#include "classifieds/CraigMap.h"
#include "classifieds/CraigsListTableViewCell.h"
#include "classifieds/ListingAnswer.h"
#include "classifieds/PostOrdering.h"
#include "classifieds/PostPage.h"
#include "classifieds/PostingSearch.h"
#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/ItemSettings.h"
#include "foundation/ViewExtensions.h"
#include "menus/UnicodeText.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/TapGestureRecognizer.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;
namespace kits = platform::kits;

namespace {

bool isAuthorized(kits::AuthorizationStatus status) {
    return status == kits::AuthorizationStatus::authorizedAlways ||
           status == kits::AuthorizationStatus::authorizedWhenInUse;
}

// An empty stored text counts as no city, so that callers offer the city picker instead of
// searching without a label.
std::optional<std::string> storedCity() {
    auto stored = platform::UserDefaults::standard().string(VelkCraigsListViewController::cityKey);
    return stored && !stored->empty() ? stored : std::nullopt;
}

// The titles have to match the rows offered by sortResults letter for letter; any other text gives
// the most recent posts first.
PostOrder orderOfTitle(const std::string& title) {
    if (title == "Low Price") {
        return PostOrder::lowPrice;
    }
    if (title == "High Price") {
        return PostOrder::highPrice;
    }
    return PostOrder::mostRecent;
}

} // namespace

VelkCraigsListViewController::VelkCraigsListViewController() = default;

std::shared_ptr<VelkCraigsListViewController> VelkCraigsListViewController::self() {
    return platform::sharedFrom(*this);
}

// Builds the content view from its layout on first use and returns the same one afterwards, so it
// can be asked for before or after viewDidLoad.
const std::shared_ptr<CraigsListView>& VelkCraigsListViewController::contentView() {
    if (contentView_ == nullptr) {
        contentView_ = std::dynamic_pointer_cast<CraigsListView>(getViewWithAClass(CraigsListView::nibName));
    }
    return contentView_;
}

void VelkCraigsListViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    category = itemText(*screenData(), "category").value_or("");
    const auto& header = contentView();
    registerPostRow(*header->tableViewOfPostings);
    header->tableViewOfPostings->setDelegate(self());
    header->tableViewOfPostings->setDataSource(self());
    header->searchBar->setDelegate(self());
    header->delegate = self();
    view()->addSubview(header);
    locationManager->desiredAccuracy = kits::LocationManager::bestAccuracy;
    locationManager->startUpdatingLocation();
    locationManager->setDelegate(self());
    arrayOfSubCategories = GetCraigData::loadSubCategories();
    std::ranges::sort(arrayOfSubCategories, {}, &SubCategory::categoryName);
    arrayOfCities = GetCraigData::loadCities();
    std::ranges::sort(arrayOfCities, {}, &City::stateDisplayName);
    getAbbreviations();
}

void VelkCraigsListViewController::getAbbreviations() {
    abbreviations = GetCraigData::loadStateAbbreviations();
}

void VelkCraigsListViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // The frame is set on the first layout pass only; later passes leave it alone.
    if (!subviewsLaidOut) {
        contentView()->setFrame({0, 0, view()->bounds().size.width, screenHeight()});
        subviewsLaidOut = true;
    }
}

// Runs each time the screen comes into view, not just once. The first time, the app's own question
// is shown and the rest is left to its answer; after that the permission decides between the
// device's city and the stored one.
void VelkCraigsListViewController::viewDidAppear(bool animated) {
    VelkViewController::viewDidAppear(animated);
    auto& defaults = platform::UserDefaults::standard();
    // A flag that was never stored counts like false, so a new user is asked. It is stored as soon
    // as the question is put up, so the question does not come back even if the app is closed
    // before an answer.
    if (defaults.boolean(askLocationKey) != true) {
        askAboutLocation();
        defaults.set(askLocationKey, true);
        return;
    }
    if (!kits::LocationManager::locationServicesEnabled()) {
        return;
    }
    if (isAuthorized(kits::LocationManager::authorizationStatus())) {
        if (changingCity) {
            changeCityToCurrentLocation();
        }
    } else {
        locationManager->requestWhenInUseAuthorization();
        // The stored city or the picker serves while permission is missing. If permission is given
        // later, didChangeAuthorization moves on to the device's city.
        changeCityRegular();
    }
}

void VelkCraigsListViewController::askAboutLocation() {
    const auto weak = std::weak_ptr<VelkCraigsListViewController>(self());
    auto alert = std::make_shared<ui::AlertController>("Use Current Location",
                                                       "use current location for quicker access to posts",
                                                       ui::AlertControllerStyle::Alert);
    alert->addAction(
        std::make_shared<ui::AlertAction>("Use Location", ui::AlertActionStyle::Default, [weak](auto&) {
            if (const auto screen = weak.lock()) {
                screen->useLocation();
            }
        }));
    alert->addAction(
        std::make_shared<ui::AlertAction>("Don't Use Location", ui::AlertActionStyle::Default, [weak](auto&) {
            if (const auto screen = weak.lock()) {
                screen->changeCityRegular();
            }
        }));
    present(alert, true);
}

void VelkCraigsListViewController::useLocation() {
    if (!kits::LocationManager::locationServicesEnabled()) {
        return;
    }
    const auto status = kits::LocationManager::authorizationStatus();
    // With the permission undecided, this only asks for it; the answer arrives in
    // didChangeAuthorization, which picks the city. A refusal already made is not asked about
    // again and falls back to the stored city.
    if (status == kits::AuthorizationStatus::notDetermined) {
        locationManager->requestWhenInUseAuthorization();
    } else if (!isAuthorized(status)) {
        changeCityRegular();
    } else if (changingCity) {
        changeCityToCurrentLocation();
    }
}

void VelkCraigsListViewController::didChangeAuthorization(kits::LocationManager&,
                                                          kits::AuthorizationStatus status) {
    if (status == kits::AuthorizationStatus::notDetermined) {
        locationManager->requestWhenInUseAuthorization();
        changeCityRegular();
    } else if (!isAuthorized(status)) {
        changeCityRegular();
    } else {
        if (changingCity) {
            changeCityToCurrentLocation();
        }
        // Sets the flag again for a later lookup. If viewDidAppear has already started one, the
        // flag is false when this callback comes: the lookup is not started twice, but the next
        // appearance of the screen may start a new one.
        changingCity = true;
    }
}

// Uses the stored city if there is one, otherwise opens the city picker. No location is needed on
// either path, which makes it the fallback whenever permission is missing.
void VelkCraigsListViewController::changeCityRegular() {
    if (const auto stored = storedCity()) {
        city = *stored;
        loadPostings([weak = std::weak_ptr<VelkCraigsListViewController>(self())] {
            if (const auto screen = weak.lock()) {
                screen->reloadPosts();
            }
        });
    } else {
        changeCity();
    }
}

void VelkCraigsListViewController::changeCityToCurrentLocation() {
    // Cleared before the lookup so that an authorization callback or a new appearance in the
    // meantime does not start another.
    changingCity = false;
    const auto overlay = putUpBusyOverlay(*view());
    GetCraigData::locateListedCity(locationManager, arrayOfCities, abbreviations,
                                   [weak = std::weak_ptr<VelkCraigsListViewController>(self()),
                                    overlay](std::optional<std::string> chosen) {
                                       if (const auto screen = weak.lock()) {
                                           screen->locationFlowEnded(std::move(chosen), overlay);
                                       }
                                   });
}

void VelkCraigsListViewController::locationFlowEnded(std::optional<std::string> chosen,
                                                     const std::shared_ptr<ui::View>& overlay) {
    if (!chosen) {
        // The overlay has to go before the picker opens, as the user must be able to turn the
        // wheel.
        takeDownBusyOverlay(*overlay, *view());
        changeCity();
        return;
    }
    city = std::move(*chosen);
    // loadPostings puts up and takes down an overlay of its own. The one taken down here belongs
    // to the location lookup and stays up until the posts are in.
    loadPostings([weak = std::weak_ptr<VelkCraigsListViewController>(self()), overlay] {
        if (const auto screen = weak.lock()) {
            screen->reloadPosts();
            takeDownBusyOverlay(*overlay, *screen->view());
        }
    });
}

// Fetches the posts of the current category and city under a busy overlay. `then` runs after the
// answer is dealt with, on failure as well as success, but not when the screen is gone. It has to
// refresh the table, because this method changes filteredArray without reloading.
void VelkCraigsListViewController::loadPostings(std::function<void()> then) {
    const auto overlay = putUpBusyOverlay(*view());
    GetCraigData::searchPostings(
        category, city,
        [weak = std::weak_ptr<VelkCraigsListViewController>(self()), overlay, then = std::move(then),
         searched = city](platform::Result<std::vector<Post>> answer) {
            const auto screen = weak.lock();
            if (screen == nullptr) {
                return;
            }
            if (screen->listedCity_.takeAnswer(searched, screen->arrayOfCities, std::move(answer),
                                               screen->arrayOfItems)) {
                screen->filteredArray = screen->arrayOfItems;
            }
            // The title is taken from listedCity_ and not from `city`, which may name a city whose
            // posts are not the ones listed.
            screen->contentView()->changeCityButton->setTitle(screen->listedCity_.name(),
                                                              ui::controlState::Normal);
            takeDownBusyOverlay(*overlay, *screen->view());
            then();
        });
}

void VelkCraigsListViewController::categoryChanged() {
    showPicker(subCategoryNames(arrayOfSubCategories, category), DataSourceFilterType::category,
               categorySelectedRow);
    // The row is read only after showPicker has filled dataSource and set the wheel, so the title
    // and the wheel agree from the moment the picker opens.
    const int shown = contentView()->picker->selectedRowInComponent(0);
    if (shown >= 0) {
        sourceTitleSubCategory = dataSource.at(static_cast<std::size_t>(shown));
    }
}

void VelkCraigsListViewController::changeCity() {
    std::vector<std::string> rows;
    // The wheel starts at the city listed (a located one is not stored), else the stored one:
    // closing the picker untouched then keeps the city.
    const auto shown = city.empty() ? platform::UserDefaults::standard().string(cityKey) : city;
    for (std::size_t index = 0; index < arrayOfCities.size(); ++index) {
        const auto& listed = arrayOfCities[index];
        if (listed.urlInputName == shown) {
            citySelectedRow = static_cast<int>(index);
        }
        auto text = cityRowText(listed);
        if (std::ranges::find(rows, text) == rows.end()) {
            rows.push_back(std::move(text));
        }
    }
    showPicker(std::move(rows), DataSourceFilterType::city, citySelectedRow);
}

void VelkCraigsListViewController::filterCraigResults() {
    // These texts are also the values that applyListingFilters compares: changing "No Filter" here
    // alone would make that row filter too.
    showPicker({"No Filter", "Has Image"}, DataSourceFilterType::filter, filterSelectedRow);
}

void VelkCraigsListViewController::sortResults() {
    showPicker({"Most Recent", "Low Price", "High Price"}, DataSourceFilterType::sortBy, sortBySelectedRow);
}

// Puts up a dimmed layer, then a white panel with a new wheel. The rows and their type are stored
// first, because the wheel reads dataSource through its delegate calls and recordChoice needs the
// type to know which choice a row belongs to.
void VelkCraigsListViewController::showPicker(std::vector<std::string> rows, DataSourceFilterType type,
                                              int selectedRow) {
    dataSource = std::move(rows);
    dataSourceType = type;
    const auto& header = contentView();
    alphaLayer->setFrame(view()->bounds());
    alphaLayer->setBackgroundColor(platform::graphics::colors::black);
    alphaLayer->setAlpha(0.8);
    // The layer is reused for each picker, so the tap is added only once; otherwise one tap would
    // call dismissPicker as many times as pickers had been opened.
    if (alphaLayer->gestureRecognizers().empty()) {
        alphaLayer->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [weak = std::weak_ptr<VelkCraigsListViewController>(self())](ui::GestureRecognizer&) {
                if (const auto screen = weak.lock()) {
                    screen->dismissPicker();
                }
            }));
    }
    view()->addSubview(alphaLayer);
    const double height = header->frame().size.height;
    // The panel takes the bottom two fifths: with a header 800 high it starts at 480 and is 320
    // high, and the title set below is a tenth of that, 32.
    pickerViewBackground->setFrame({0, height - 0.4 * height, header->frame().size.width, 0.4 * height});
    pickerViewBackground->setBackgroundColor(platform::graphics::colors::white);
    auto picker = std::make_shared<ui::PickerView>(pickerViewBackground->bounds());
    picker->setClipsToBounds(true);
    picker->setDelegate(self());
    picker->setDataSource(self());
    header->picker = picker;
    auto title = std::make_shared<ui::Label>();
    title->setFrame({0, 0, picker->frame().size.width, 0.1 * picker->frame().size.height});
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    title->setText(type == DataSourceFilterType::city ? "Select Your City" : "");
    picker->addSubview(title);
    pickerViewBackground->addSubview(picker);
    view()->addSubview(pickerViewBackground);
    // A remembered row that the new list does not have is not selected, and the wheel stays at its
    // own starting row.
    if (selectedRow >= 0 && selectedRow < static_cast<int>(dataSource.size())) {
        picker->selectRow(selectedRow, 0, false);
    }
}

int VelkCraigsListViewController::numberOfRowsInComponent(ui::PickerView&, int /*component*/) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::View>
VelkCraigsListViewController::viewForRow(ui::PickerView&, int row, int /*component*/,
                                         const std::shared_ptr<ui::View>& /*reusing*/) {
    auto label = std::make_shared<ui::Label>();
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    // A row outside the list gets an empty label, as the method has to return a view in any case.
    if (row >= 0 && row < static_cast<int>(dataSource.size())) {
        label->setText(dataSource[static_cast<std::size_t>(row)]);
    }
    return label;
}

void VelkCraigsListViewController::didSelectRow(ui::PickerView&, int row, int /*component*/) {
    // The range is checked here because recordChoice reads the row with at(), which throws past
    // the end.
    if (row >= 0 && row < static_cast<int>(dataSource.size())) {
        recordChoice(row);
    }
}

// Keeps two things for the picker that is open: the row, to start its wheel there next time, and
// the text, which the filters and button titles use. Each type has its own pair, so a choice in
// one picker leaves the others alone.
void VelkCraigsListViewController::recordChoice(int row) {
    const auto& entry = dataSource.at(static_cast<std::size_t>(row));
    switch (dataSourceType) {
    case DataSourceFilterType::category:
        categorySelectedRow = row;
        sourceTitleSubCategory = entry;
        break;
    case DataSourceFilterType::city:
        citySelectedRow = row;
        sourceTitleCity = entry;
        break;
    case DataSourceFilterType::filter:
        filterSelectedRow = row;
        sourceTitleFilter = entry;
        break;
    case DataSourceFilterType::sortBy:
        sortBySelectedRow = row;
        sourceTitleSort = entry;
        break;
    }
}

void VelkCraigsListViewController::dismissPicker() {
    // Closing takes the row the wheel shows as selected, whether it was turned or not.
    if (const auto& picker = contentView()->picker) {
        const int shown = picker->selectedRowInComponent(0);
        if (shown >= 0 && shown < static_cast<int>(dataSource.size())) {
            recordChoice(shown);
        }
    }
    // A choice such as "Austin, Texas" is cut into "austin" and "texas", the 2 skipping the comma
    // and space. Both parts have to match, since different states can have cities of the same
    // name. Without a separator or a match, `city` stays as it is.
    const auto separator = sourceTitleCity.find(", ");
    if (separator != std::string::npos) {
        const auto name = lowercased(sourceTitleCity.substr(0, separator));
        const auto state = lowercased(sourceTitleCity.substr(separator + 2));
        for (const auto& listed : arrayOfCities) {
            if (lowercased(listed.cityDisplayName) == name && lowercased(listed.stateDisplayName) == state) {
                city = listed.urlInputName;
            }
        }
    }
    // Without a city there is no site to ask: the previous choice stays.
    if (city.empty() || platform::UserDefaults::standard().string(cityKey) == city) {
        applyListingFilters();
    } else {
        platform::UserDefaults::standard().set(cityKey, city);
        // The answer comes later, and theDismissPicker then applies the choices to the new posts.
        // The direct call further down applies them to the posts at hand in the meantime.
        loadPostings([weak = std::weak_ptr<VelkCraigsListViewController>(self())] {
            if (const auto screen = weak.lock()) {
                screen->theDismissPicker();
            }
        });
        contentView()->searchBar->setText("");
        applyListingFilters();
    }
    // The layer and panel are reused, but each opening makes a new wheel. The old one has to be
    // taken out of the panel, or wheels would stack up in it, and then let go so that no closed
    // picker is read later.
    alphaLayer->removeFromSuperview();
    pickerViewBackground->removeFromSuperview();
    if (const auto& picker = contentView()->picker) {
        picker->removeFromSuperview();
    }
    contentView()->picker.reset();
}

void VelkCraigsListViewController::theDismissPicker() {
    applyListingFilters();
}

// Rebuilds the rows from arrayOfItems in a fixed order: typed search, sub-category, image filter,
// then sorting of what is left. Starting from the full list lets a loosened choice bring posts
// back. The button titles are set from the same texts that were applied, so they show what the
// list is filtered by.
void VelkCraigsListViewController::applyListingFilters() {
    const auto& header = contentView();
    if (searching) {
        filteredArray = postsMatchingTitle(arrayOfItems, header->searchBar->text());
    } else {
        filteredArray = arrayOfItems;
        header->searchBar->setText("");
    }
    if (sourceTitleSubCategory != allSubCategories) {
        filteredArray = postsInSubCategory(filteredArray, arrayOfSubCategories, sourceTitleSubCategory);
    }
    header->editCategoryButton->setTitle(sourceTitleSubCategory, ui::controlState::Normal);
    // Any choice other than "No Filter" removes the posts with noURL set; the thumbnail address is
    // not looked at.
    if (sourceTitleFilter != "No Filter") {
        std::erase_if(filteredArray, [](const Post& post) { return post.noURL; });
    }
    header->filterResultsButton->setTitle(sourceTitleFilter, ui::controlState::Normal);
    sortPosts(filteredArray, orderOfTitle(sourceTitleSort));
    header->sortResultsButton->setTitle(sourceTitleSort, ui::controlState::Normal);
    reloadPosts();
}

void VelkCraigsListViewController::textDidChange(ui::SearchBar& searchBar, const std::string& text) {
    // The flag has to be settled before applyListingFilters, which reads it to choose between the
    // matching posts and the full list. Emptying the bar ends the search and hides the keyboard.
    searching = true;
    if (text.empty()) {
        searching = false;
        view()->endEditing(true);
        searchBar.resignFirstResponder();
    }
    applyListingFilters();
}

// Only hides the keyboard: textDidChange has already filtered the list as the text was typed.
void VelkCraigsListViewController::searchButtonClicked(ui::SearchBar& searchBar) {
    searching = true;
    searchBar.resignFirstResponder();
}

void VelkCraigsListViewController::reloadPosts() {
    contentView()->tableViewOfPostings->reloadData();
    showEmptyMessage();
}

void VelkCraigsListViewController::showEmptyMessage() {
    const auto& table = contentView()->tableViewOfPostings;
    // This runs after each reload, with rows or without, and passes on whether the list is empty,
    // so the message can follow the list both ways.
    showListMessage(emptyLabel, table, *contentView(), table->frame(), filteredArray.empty(),
                    listedCity_.emptyMessage());
}

// Row numbers index filteredArray, so reloadPosts has to follow whenever that list changes; the
// at() calls below throw for a row the list no longer has.
int VelkCraigsListViewController::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(filteredArray.size());
}

std::shared_ptr<ui::TableViewCell>
VelkCraigsListViewController::cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The cast is unchecked and relies on the reuse identifier standing for this cell class, which
    // viewDidLoad sets up through registerPostRow before the table gets its data source.
    auto cell = std::static_pointer_cast<CraigsListTableViewCell>(
        tableView.dequeueReusableCell(CraigsListTableViewCell::reuseIdentifier, indexPath));
    const auto placeholder = assetImage("xBttn");
    // If the image is not in the assets, the cell is given no placeholder instead of failing.
    showPost(cell, filteredArray.at(static_cast<std::size_t>(indexPath.row)),
             placeholder ? colored(*placeholder, platform::graphics::colors::white) : std::nullopt);
    return cell;
}

void VelkCraigsListViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& post = filteredArray.at(static_cast<std::size_t>(indexPath.row));
    // Posts without an address stay in the list but do not react to a tap.
    if (post.postingURL) {
        openPostPage(navigationController(), *post.postingURL);
    }
}

void VelkCraigsListViewController::displayMap() {
    auto map = std::make_shared<CraigMap>();
    // The map is given the posts as filtered now, so it shows the same selection as the list.
    map->craigsLocations = filteredArray;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(map, true);
    }
}

} // namespace harrowmere
