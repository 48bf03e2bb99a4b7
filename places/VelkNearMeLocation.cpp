/*
 * Runs a searchable list of places near the device: it asks for location access, reads the
 * configured places on a background queue and pages them in by distance. checkLocationAccess gates
 * loadLocations, whose background work hands its page to storePage on the main queue, where the
 * rows are refilled and the loading picture removed. filteredTempArray keeps the paged list while
 * filteredArray holds the rows on screen, so a search can replace the rows and later put the pages
 * back. Showing the last row, or getting a location fix after an empty load made without one,
 * starts another load, and loading_ keeps loads from overlapping.
 */
#include "places/VelkNearMeLocation.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/VelkAlertView.h"
#include "foundation/VelkPickerView.h"
#include "places/MilesAwayCell.h"
#include "places/PlaceAddress.h"
#include "places/PlaceText.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkTheme.h"

#include <cstdio>

namespace harrowmere {

namespace ui = platform::ui;
using platform::kits::AuthorizationStatus;

namespace {

// Returns a reference, so the empty fallback is static: it must outlive the call when the item has
// no jsonVars.
const platform::Json& settingsOf(const VelkItem& item) {
    static const platform::Json none;
    return item.jsonVars ? *item.jsonVars : none;
}

// The setting is text and must be one number and nothing else: "10" gives 10, while "10 miles"
// gives nothing, the same as a missing setting. The absent radius is passed on to the helper as it
// is.
std::optional<double> searchRadius(const VelkItem& item) {
    const auto text = itemText(item, "searchRadius");
    return text ? posixNumber(*text) : std::nullopt;
}

constexpr const char* noLocationMessage = "Your location is not available.";
constexpr const char* nothingNearbyMessage = "Nothing nearby.";

// Two decimals, rounded: 2.3456 becomes "2.35". snprintf cuts the text at 63 characters, so a huge
// value cannot overrun the buffer.
std::string milesText(double miles) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", miles);
    return text;
}

} // namespace

VelkNearMeLocation::VelkNearMeLocation() = default;

std::shared_ptr<VelkNearMeLocation> VelkNearMeLocation::self() {
    return platform::sharedFrom(*this);
}

// The delegates are set here and not in the constructor because self() needs a shared owner, which
// does not exist while the object is being constructed. The location delegate is in place before
// updates start, so the first fix has somewhere to go.
void VelkNearMeLocation::viewDidLoad() {
    VelkViewController::viewDidLoad();
    locationTableView->setDelegate(self());
    locationTableView->setDataSource(self());
    locationTableView->registerCell(MilesAwayCell::reuseIdentifier, [] {
        return std::dynamic_pointer_cast<ui::TableViewCell>(
            ui::LayoutRegistry::shared().instantiateNib(MilesAwayCell::nibName).front());
    });
    locationTableView->setTableHeaderView(searchCon->searchBar());
    searchCon->searchBar()->setTintColor(platform::graphics::colors::white);
    searchCon->setSearchResultsUpdater(self());
    searchCon->searchBar()->setDelegate(self());
    searchCon->setDimsBackgroundDuringPresentation(false);
    if (const auto tint = navigationBarColor()) {
        searchCon->searchBar()->setBarTintColor(tint);
    }
    // The handler holds the screen weakly; a strong pointer would let the subscription, which the
    // screen itself owns, keep the screen alive.
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::willHideNotification, [weak = std::weak_ptr<VelkNearMeLocation>(self())](const auto&) {
            if (const auto screen = weak.lock()) {
                screen->resignKeyboardHidden();
            }
        });
    view()->addSubview(locationTableView);
    locationManager->desiredAccuracy = platform::kits::LocationManager::bestAccuracy;
    locationManager->setDelegate(self());
    locationManager->startUpdatingLocation();
    // With the services off for the whole device there is no point in asking about this app's
    // access, so no load starts here. A later authorization change comes back through
    // didChangeAuthorization.
    if (!platform::kits::LocationManager::locationServicesEnabled()) {
        // A blank screen would leave the user guessing: say where to switch them on.
        haveLocationAccess = false;
        showLocationServicesAlert();
        return;
    }
    checkLocationAccess();
}

// Can run many times, so frames, inset and the empty-list label are recomputed on each pass while
// the Category button is built once, guarded by ran. The bottom inset equals the banner's height,
// which lets the last row scroll clear of it.
void VelkNearMeLocation::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    locationTableView->setFrame(view()->bounds());
    auto inset = locationTableView->contentInset();
    inset.bottom = shownBannerHeight();
    locationTableView->setContentInset(inset);
    placeEmptyListLabel();
    if (!ran) {
        rightButton =
            std::make_shared<ui::BarButtonItem>("Category", ui::BarButtonItemStyle::Plain,
                                                [weak = std::weak_ptr<VelkNearMeLocation>(self())](auto&) {
                                                    if (const auto screen = weak.lock()) {
                                                        screen->filterCategory();
                                                    }
                                                });
        // Disabled until loadCategories has run, since the picker has no categories to offer
        // before that.
        rightButton->setEnabled(false);
        navigationItem()->setRightBarButtonItem(rightButton);
        ran = true;
    }
}

// Entry point for the first load, for Retry and for authorization changes. Without access it
// requests it, warns the user and shows the no-location message; the user's answer arrives later
// in didChangeAuthorization, which calls this again.
void VelkNearMeLocation::checkLocationAccess() {
    const auto status = platform::kits::LocationManager::authorizationStatus();
    if (status != AuthorizationStatus::authorizedAlways &&
        status != AuthorizationStatus::authorizedWhenInUse) {
        locationManager->requestWhenInUseAuthorization();
        haveLocationAccess = false;
        showLocationServicesAlert();
        emptyListMessage_ = noLocationMessage;
        reloadRows();
        return;
    }
    haveLocationAccess = true;
    // The loading picture doubles as a sign that a load is under way. Whoever ends a load must
    // therefore remove it, or this check would turn away later attempts such as Retry.
    if (displayingLoadImage) {
        return;
    }
    displayLoadImage();
    loadLocations();
}

void VelkNearMeLocation::showLocationServicesAlert() {
    VelkAlertView::make("Location Services Needed", "Please go to settings and enable location services")
        ->show();
}

// Sizes follow the view's width. On a 400 by 800 view the side is 80, the icon sits at x 160, y
// 320 and so ends at mid-height, and the label starts right below it at y 400. Both views carry
// tags because removeLoadImage finds them by tag, not by a stored pointer.
void VelkNearMeLocation::displayLoadImage() {
    displayingLoadImage = true;
    const auto size = view()->bounds().size;
    const double side = 0.2 * size.width;
    auto icon = std::make_shared<ui::ImageView>(assetImage("locationIcon"));
    icon->setFrame({0.5 * size.width - 0.1 * size.width, 0.5 * size.height - side, side, side});
    icon->setContentMode(ui::ContentMode::scaleAspectFill);
    icon->setTag(loadingIconTag);
    auto label = std::make_shared<ui::Label>();
    label->setFrame({0, icon->frame().maxY(), size.width, side});
    label->setText("Loading locations");
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setTag(loadingLabelTag);
    view()->addSubview(label);
    view()->addSubview(icon);
    // Moves the icon 15 points down and back again, repeating until the view goes away.
    ui::animate(0.8, 0, {.repeat = true, .autoreverse = true}, [icon] {
        auto frame = icon->frame();
        frame.origin.y += 15;
        icon->setFrame(frame);
    });
}

// Called from the background work of loadLocations. It writes cachedPlaces_ without a lock and
// relies on loading_ to admit one load at a time, so a new caller outside that path would need its
// own protection.
std::optional<PlaceList> VelkNearMeLocation::takePlaces() {
    if (cachedPlaces_) {
        return cachedPlaces_;
    }
    const auto addressText = itemText(*screenData(), "jsonDataURL");
    const auto address = addressText ? configuredAddress(*addressText) : std::nullopt;
    // A usable address wins over the inline list: if its file cannot be read or parsed, the result
    // is nothing and childItems is not tried. The cache then stays empty, so the next attempt
    // reads the file again.
    if (address) {
        const auto data = VelkNearMeHelper::getJSONTextData(*address);
        cachedPlaces_ = data ? VelkNearMeHelper::getPlacesArray(*data) : std::nullopt;
        return cachedPlaces_;
    }
    const auto* inline_ = platform::jsonArray(settingsOf(*screenData()), "childItems");
    if (inline_ != nullptr && platform::isArrayOfObjects(*inline_)) {
        cachedPlaces_ = inline_->get<PlaceList>();
    }
    return cachedPlaces_;
}

void VelkNearMeLocation::loadLocations() {
    // The flag is set on the main queue before the work is queued, and storePage or loadFailed
    // clears it there. Each way out of the background work has to reach one of those two, or no
    // further load could start.
    if (loading_) {
        return;
    }
    loading_ = true;
    // The work reads the state as it stands now; the answer is stored on the main queue.
    NearMePage page{filteredArray, didEndReached, lowerBound, upperBound};
    const auto radius = searchRadius(*screenData());
    platform::BackgroundQueue::global().async([screen = self(), page = std::move(page), radius]() mutable {
        auto places = screen->takePlaces();
        if (!places) {
            platform::RunLoop::main().post([screen] { screen->loadFailed(); });
            return;
        }
        // Noted before the scan. If a fix arrives while the scan runs, the page may hold places
        // although this says false, which is why didUpdateLocations also checks that the list is
        // empty before it starts over.
        const bool measured = screen->locationManager->location().has_value();
        // Read the size before page is moved into the call below. The target is the present length
        // plus 50: a first load aims past 50 places, and a load starting from 60 rows aims past
        // 110, unless the places run out first.
        const int target = static_cast<int>(page.places.size()) + VelkNearMeHelper::windowWidth;
        auto next = VelkNearMeHelper::getPlacesNearMe(*places, std::move(page), radius, std::nullopt,
                                                      screen->locationManager.get(), target);
        platform::RunLoop::main().post(
            [screen, places = std::move(*places), next = std::move(next), measured]() mutable {
                // Stored before storePage, because that leads to loadCategories, which reads
                // locationsArray.
                screen->locationsArray = std::move(places);
                screen->storePage(std::move(next), measured);
            });
    });
}

// Takes over the paging state so that the next load goes on from where this one stopped. The
// message is chosen on every load but shows only if the list turns out empty: with a location it
// means nothing was in reach, without one that nothing could be measured.
void VelkNearMeLocation::storePage(NearMePage page, bool measuredWithLocation) {
    loading_ = false;
    loadedWithoutLocation_ = !measuredWithLocation;
    didEndReached = page.didEndReached;
    lowerBound = page.lowerBound;
    upperBound = page.upperBound;
    filteredTempArray = std::move(page.places);
    emptyListMessage_ = measuredWithLocation ? nothingNearbyMessage : noLocationMessage;
    // Results the user is searching stay on screen; the pages come back when the text clears.
    if (!isSearching()) {
        filteredArray = filteredTempArray;
    }
    finishLoading();
}

// Leaves the paging state and rows as they were. The flag and the loading picture are cleared
// before the alert appears, since Retry goes through checkLocationAccess and would otherwise be
// stopped by both guards.
void VelkNearMeLocation::loadFailed() {
    loading_ = false;
    removeLoadImage();
    VelkAlertView::make("Error", "The places could not be loaded.",
                        VelkAlertView::Actions{{[weak = std::weak_ptr<VelkNearMeLocation>(self())] {
                                                    if (const auto screen = weak.lock()) {
                                                        screen->checkLocationAccess();
                                                    }
                                                },
                                                "Retry"},
                                               {{}, "Cancel"}})
        ->show();
}

void VelkNearMeLocation::finishLoading() {
    loadCategories();
    reloadRows();
    removeLoadImage();
}

// Every change to filteredArray should end here, so that the table and the empty-list label agree
// with it. The label is put just above the table and ignores touches, which leaves the table
// beneath it scrollable.
void VelkNearMeLocation::reloadRows() {
    locationTableView->reloadData();
    // The paged list says why it is empty; search results that find nothing say nothing.
    const bool blank = filteredArray.empty() && !isSearching() && emptyListMessage_;
    if (!blank) {
        emptyListLabel_->removeFromSuperview();
        return;
    }
    emptyListLabel_->setText(*emptyListMessage_);
    emptyListLabel_->setTextAlignment(platform::graphics::TextAlignment::center);
    emptyListLabel_->setNumberOfLines(0);
    emptyListLabel_->setUserInteractionEnabled(false);
    view()->insertSubviewAbove(emptyListLabel_, locationTableView);
    placeEmptyListLabel();
}

// With a 44 point search bar and 600 usable points the label starts at 44 and is 556 high. The max
// keeps the height from going negative when the view is shorter than the bar, as before layout.
void VelkNearMeLocation::placeEmptyListLabel() {
    const double header = searchCon->searchBar()->frame().height();
    emptyListLabel_->setFrame({0, header, view()->bounds().width(), std::max(0.0, usableHeight() - header)});
}

// Falls back to the view's own height while screenHeight() gives nothing above zero.
double VelkNearMeLocation::usableHeight() {
    return screenHeight() > 0 ? screenHeight() : view()->bounds().height();
}

void VelkNearMeLocation::removeLoadImage() {
    // Walks a copy of the list, because removing a subview changes the view's own list during the
    // loop.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() == loadingIconTag || subview->tag() == loadingLabelTag) {
            subview->removeFromSuperview();
        }
    }
    displayingLoadImage = false;
}

// Runs after every load and adds just the categories not yet listed, in the order they first
// appear in the places. The button is null until the first layout pass has built it.
void VelkNearMeLocation::loadCategories() {
    for (const auto& place : locationsArray) {
        const auto category = platform::jsonText(place, "category");
        if (category && std::ranges::find(categories, *category) == categories.end()) {
            categories.push_back(*category);
        }
    }
    if (rightButton != nullptr) {
        rightButton->setEnabled(true);
    }
}

// A case-insensitive substring test on name or category: "CAF" finds "Decaf Bar". A place needs
// both fields to match at all; one without a category is left out even if its name fits.
bool VelkNearMeLocation::isSearchMatch(const Place& place, const std::string& searchText) {
    const auto name = platform::jsonText(place, "name");
    if (!name) {
        platform::consoleLine("Need to have a title for all child items for VelkNearMeLocation Plugin");
        return false;
    }
    const auto category = platform::jsonText(place, "category");
    if (!category) {
        return false;
    }
    const auto needle = inLetterCase(searchText, LetterCase::lower);
    return inLetterCase(*name, LetterCase::lower).find(needle) != std::string::npos ||
           inLetterCase(*category, LetterCase::lower).find(needle) != std::string::npos;
}

// An open search bar with no text does not count as searching, so the paged list stays on screen
// until something is typed.
bool VelkNearMeLocation::isSearching() const {
    return searchCon->isActive() && !searchCon->searchBar()->text().empty();
}

// Searches all loaded places, not just the paged ones, so results can lie outside the radius and
// keep the order of the source instead of nearest first. Empty text puts the paged list back from
// filteredTempArray.
void VelkNearMeLocation::filterContentForSearchText(const std::string& searchText,
                                                    const std::string& /*scope*/) {
    if (searchText.empty()) {
        filteredArray = filteredTempArray;
    } else {
        filteredArray.clear();
        std::ranges::copy_if(locationsArray, std::back_inserter(filteredArray),
                             [&searchText](const Place& place) { return isSearchMatch(place, searchText); });
    }
    reloadRows();
}

void VelkNearMeLocation::updateSearchResults(ui::SearchController& controller) {
    filterContentForSearchText(controller.searchBar()->text(), "");
}

// Hiding the keyboard with no text typed ends the search, which lets willDisplayCell load further
// pages again; typed text keeps the search and its results.
void VelkNearMeLocation::resignKeyboardHidden() {
    if (searchCon->searchBar()->text().empty()) {
        searchCon->setActive(false);
    }
    reloadRows();
}

void VelkNearMeLocation::filterCategory() {
    // Over the list only, not under the tab bar or the banner.
    view()->addSubview(VelkPickerView::make({0, 0, view()->bounds().width(), usableHeight()}, categories));
}

int VelkNearMeLocation::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(filteredArray.size());
}

std::optional<double> VelkNearMeLocation::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return VelkHelper::isIpad() ? 175 : 100;
}

std::shared_ptr<ui::TableViewCell> VelkNearMeLocation::cellForRowAt(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    // The cast is unchecked and relies on viewDidLoad having registered MilesAwayCell's nib under
    // this identifier.
    auto cell = std::static_pointer_cast<MilesAwayCell>(
        tableView.dequeueReusableCell(MilesAwayCell::reuseIdentifier, indexPath));
    const Place& place = filteredArray.at(static_cast<std::size_t>(indexPath.row));
    cell->titleLabel->setText(platform::jsonText(place, "name").value_or(""));
    cell->categoryLabel->setText(platform::jsonText(place, "category").value_or(""));
    // Measured from the location known now, so the figure can differ from the one used for
    // sorting. Without a location or coordinates the label is blank.
    const auto miles = milesToPlace(place, *locationManager);
    cell->milesAmtLabel->setText(miles ? milesText(*miles) : "");
    cell->milesAmtLabel->setAdjustsFontSizeToFitWidth(true);
    const auto iconText = platform::jsonText(place, "markerImageURL");
    const auto icon = iconText ? configuredAddress(*iconText) : std::nullopt;
    if (icon) {
        // Half the height the row gives the cell.
        const double side = *heightForRowAt(tableView, indexPath) / 2;
        cell->iconWidth = side;
        cell->iconHeight = side;
        // Cells are reused, so the former place's icon is cleared first; otherwise it would show
        // until the new one arrives.
        cell->iconImageView->setImage(std::nullopt);
        velk_setImageAsync(cell->iconImageView, *icon);
    } else {
        cell->iconWidth = 0;
    }
    cell->setNeedsLayout();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void VelkNearMeLocation::willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath& indexPath) {
    // With 50 rows this holds for row 49. Paging stops while the search bar is open, since the
    // rows may then be search results, and haveLocationAccess must be true: both unset and false
    // hold it back.
    const bool lastRow = indexPath.row + 1 == static_cast<int>(filteredArray.size());
    if (lastRow && !didEndReached && !searchCon->isActive() && haveLocationAccess == true && !loading_) {
        displayLoadImage();
        loadLocations();
    }
}

void VelkNearMeLocation::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    // Copied, not referenced: the alert's action runs later, when a load or a search may already
    // have replaced filteredArray.
    const Place place = filteredArray.at(static_cast<std::size_t>(indexPath.row));
    const auto screenItemID = platform::jsonText(place, "screenItemID");
    // The key's presence decides; what its text says is not looked at. A place with neither this
    // nor a screenItemID does nothing when tapped.
    const bool offersDirections = platform::jsonText(place, "loadDrivingDirections").has_value();
    const auto weak = std::weak_ptr<VelkNearMeLocation>(self());
    const VelkAlertViewAction directions{[weak, place] {
                                             if (const auto screen = weak.lock()) {
                                                 screen->loadDirections(place);
                                             }
                                         },
                                         "Load Directions"};
    const VelkAlertViewAction cancel{{}, "Cancel"};
    if (screenItemID && offersDirections) {
        VelkAlertView::make("Directions Or More Information", "",
                            VelkAlertView::Actions{directions,
                                                   {[weak, id = *screenItemID] {
                                                        if (const auto screen = weak.lock()) {
                                                            screen->loadMoreInformation(id);
                                                        }
                                                    },
                                                    "Load More Information"},
                                                   cancel})
            ->show();
    } else if (screenItemID) {
        loadMoreInformation(*screenItemID);
    } else if (offersDirections) {
        VelkAlertView::make("Load Directions?", "Leave App To Load Directions",
                            VelkAlertView::Actions{directions, cancel})
            ->show();
    }
}

void VelkNearMeLocation::loadMoreInformation(const std::string& screenItemID) {
    const auto navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    const auto model = VelkApplication::shared();
    // A null screen means there is nothing to push, so the list stays in front.
    if (const auto screen =
            model->handleTapToLoad(model->getScreenDataByItemId(screenItemID), nullptr, navigation)) {
        navigation->pushViewController(screen, true);
    }
}

// Reads the device's location at the moment of the tap. Directions need both ends, so with either
// one absent nothing opens.
void VelkNearMeLocation::loadDirections(const Place& item) {
    const auto device = locationManager->location();
    const auto place = nearMeCoordinates(item);
    if (!device || !place) {
        return;
    }
    const auto address = platform::Url::fromString(
        directionsAddress({device->latitude, device->longitude}, {place->latitude, place->longitude}));
    if (!address) {
        platform::logError(*this, "loadDirections(item:)",
                           " There was problems processing the directions URL");
        return;
    }
    ui::Application::shared().open(*address);
}

void VelkNearMeLocation::didChangeAuthorization(platform::kits::LocationManager&, AuthorizationStatus) {
    checkLocationAccess();
}

void VelkNearMeLocation::didUpdateLocations(platform::kits::LocationManager&,
                                            const std::vector<platform::kits::Location>&) {
    // A list measured before the device knew where it was holds nothing: measure it again.
    if (loadedWithoutLocation_ && !loading_ && haveLocationAccess == true && filteredTempArray.empty()) {
        loadedWithoutLocation_ = false;
        didEndReached = false;
        lowerBound = 0;
        upperBound = VelkNearMeHelper::windowWidth;
        displayLoadImage();
        loadLocations();
    }
}

} // namespace harrowmere
