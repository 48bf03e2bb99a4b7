#include "menus/VelkAllAppsList.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/VelkNavigationController.h"
#include "menus/AppRowTexts.h"
#include "menus/UnicodeText.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/Keyboard.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkResourceHandler.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

constexpr double iconSide = 100;
constexpr double margin = 10;

// A row's line beside the icon; on a phone a status with its date and time is wider than the
// room left, so a line shrinks to be read in full.
std::shared_ptr<ui::Label> makeLabel(double fontSize) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(platform::graphics::Font::systemFont(fontSize));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.6);
    return label;
}

// The chosen app's configuration address, when its escapes decode to an http or https URL.
std::optional<std::string> decodedDataURL(const std::string& dataURL) {
    auto decoded = platform::removingPercentEncoding(dataURL);
    const auto url = decoded ? platform::Url::fromString(*decoded) : std::nullopt;
    const auto scheme = url ? url->scheme() : std::nullopt;
    if (!scheme || (*scheme != "http" && *scheme != "https") || !url->host()) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace

AllAppsCell::AllAppsCell(ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)), iconImageView(std::make_shared<ui::ImageView>()),
      applicationName(makeLabel(18)), applicationStatus(makeLabel(13)), applicationPublisher(makeLabel(13)),
      applicationVersion(makeLabel(13)), applicationCreationDate(makeLabel(13)),
      statusColor(std::make_shared<ui::View>()), internalContainer(std::make_shared<ui::View>()) {
    iconImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    iconImageView->setBackgroundColor(platform::graphics::colors::darkGray);
    iconImageView->layer().setCornerRadius(12);
    iconImageView->setClipsToBounds(true);
}

void AllAppsCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A view cannot hand itself out while it is being made, so the outlets join it here.
    if (internalContainer->superview() == nullptr) {
        contentView()->addSubview(internalContainer);
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 statusColor, iconImageView, applicationName, applicationStatus, applicationPublisher,
                 applicationVersion, applicationCreationDate}) {
            internalContainer->addSubview(view);
        }
    }
    const auto bounds = contentView()->bounds();
    internalContainer->setFrame(bounds);
    statusColor->setFrame({0, 0, 6, bounds.height()});
    const double side = std::min(iconSide, bounds.height() - 2 * margin);
    iconImageView->setFrame({margin + 6, (bounds.height() - side) / 2, side, side});
    const double textLeft = iconImageView->frame().origin.x + side + margin;
    const double textWidth = std::max(0.0, bounds.width() - textLeft - margin);
    const double top = (bounds.height() - 4 * 22) / 2;
    applicationName->setFrame({textLeft, top, textWidth, 24});
    applicationStatus->setFrame({textLeft, top + 24, textWidth, 20});
    applicationPublisher->setFrame({textLeft, top + 44, textWidth, 20});
    applicationVersion->setFrame({textLeft, top + 64, textWidth, 20});
    applicationCreationDate->setFrame({});
}

std::string VelkAllAppsList::getAppsURL() {
    const auto& settings = platform::Settings::shared();
    return settings.explicitValue(appListServiceSetting)
               .value_or(VelkResourceHandler::configurationHostRoot("http")) +
           "/Desktop/Scripts/v2/GetApps.php";
}

VelkAllAppsList::VelkAllAppsList() = default;

std::shared_ptr<VelkAllAppsList> VelkAllAppsList::self() {
    return platform::sharedFrom(*this);
}

void VelkAllAppsList::viewDidLoad() {
    VelkViewController::viewDidLoad();
    loadAppList();
    tableForApps->registerCellClass<AllAppsCell>(AllAppsCell::reuseIdentifier);
    tableForApps->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableForApps->setTableHeaderView(searchCon->searchBar());
    searchCon->searchBar()->setTintColor(platform::graphics::colors::white);
    searchCon->setSearchResultsUpdater(self());
    searchCon->searchBar()->setDelegate(self());
    searchCon->setDimsBackgroundDuringPresentation(false);
    keyboardObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::willHideNotification, [weak = std::weak_ptr<VelkAllAppsList>(self())](const auto&) {
            if (const auto screen = weak.lock()) {
                screen->resignKeyboardHidden();
            }
        });
}

void VelkAllAppsList::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    if (!ranLayout) {
        tableForApps->setFrame(view()->bounds());
        ranLayout = true;
    }
}

void VelkAllAppsList::loadAppList() {
    // The pending request keeps the screen alive, as the platform's completion would.
    platform::net::HttpClient::shared().requestJson(
        platform::net::HttpRequest::get(getAppsURL()),
        [screen = self()](platform::net::HttpResult<platform::Json> response) {
            screen->handleAppListResponse(response);
        });
}

void VelkAllAppsList::handleAppListResponse(const platform::net::HttpResult<platform::Json>& response) {
    const auto apps = response ? VelkAllAppsHelper::appList(response.value()) : std::nullopt;
    if (!apps) {
        // An answer of another shape would leave a screen with nothing on it: it is offered
        // again like a failure.
        offerRetry();
        return;
    }
    arrayOfApps = VelkAllAppsHelper::parseAppList(*apps);
    filteredArray = arrayOfApps;
    tableForApps->setDelegate(self());
    tableForApps->setDataSource(self());
    view()->addSubview(tableForApps);
    platform::consoleLine("loaded apps");
}

void VelkAllAppsList::offerRetry() {
    auto alert =
        std::make_shared<ui::AlertController>("Failed To Load Apps!", "", ui::AlertControllerStyle::Alert);
    alert->addAction(
        std::make_shared<ui::AlertAction>("Try Loading Again?", ui::AlertActionStyle::Default,
                                          [weak = std::weak_ptr<VelkAllAppsList>(self())](auto&) {
                                              if (const auto screen = weak.lock()) {
                                                  screen->loadAppList();
                                              }
                                          }));
    alert->addAction(std::make_shared<ui::AlertAction>("No", ui::AlertActionStyle::Cancel));
    present(alert, true);
}

int VelkAllAppsList::numberOfRowsInSection(ui::TableView&, int /*section*/) {
    return static_cast<int>(filteredArray.size());
}

std::optional<double> VelkAllAppsList::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return VelkHelper::isIpad() ? 175 : 120;
}

std::shared_ptr<ui::TableViewCell> VelkAllAppsList::cellForRowAt(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<AllAppsCell>(
        table.dequeueReusableCell(AllAppsCell::reuseIdentifier, indexPath));
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= filteredArray.size()) {
        return cell;
    }
    const auto& app = filteredArray[static_cast<std::size_t>(indexPath.row)];
    const auto date = statusDateText(app.itunesStatusDate.value_or(platform::Date::now().secondsSince1970));
    cell->applicationName->setText(app.appName.value_or(""));
    cell->applicationStatus->setText(app.itunesStatus.value_or("No Status") + ", " + date);
    cell->applicationPublisher->setText(app.publisher.value_or(""));
    cell->applicationVersion->setText(app.itunesVersion ? versionText(*app.itunesVersion) : "");
    cell->statusColor->setBackgroundColor(app.color);
    cell->iconImageView->setImage(std::nullopt);
    if (const auto url = app.imageURL ? platform::Url::fromString(*app.imageURL) : std::nullopt) {
        const auto cross = assetImage("xBttn");
        const auto placeholder = cross ? colored(*cross, platform::graphics::colors::white) : std::nullopt;
        velk_setImageAsync(cell->iconImageView, *url, placeholder, std::nullopt,
                           ui::ViewTransition{ui::ViewTransitionKind::CrossDissolve, 0.15});
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void VelkAllAppsList::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    switchToApp(indexPath);
}

void VelkAllAppsList::updateSearchResults(ui::SearchController& controller) {
    filterContentForSearchText(controller.searchBar()->text(), "All");
}

void VelkAllAppsList::filterContentForSearchText(const std::string& searchText,
                                                 const std::string& /*scope*/) {
    if (searchText.empty()) {
        filteredArray = arrayOfApps;
    } else {
        const auto needle = lowercased(searchText);
        filteredArray.clear();
        for (const auto& app : arrayOfApps) {
            if (app.appName && lowercased(*app.appName).find(needle) != std::string::npos) {
                filteredArray.push_back(app);
            }
        }
    }
    tableForApps->reloadData();
}

void VelkAllAppsList::resignKeyboardHidden() {
    const auto& bar = searchCon->searchBar();
    bar->setText(bar->text());
    if (bar->text().empty()) {
        searchCon->setActive(false);
    }
    tableForApps->reloadData();
}

void VelkAllAppsList::switchToApp(const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= filteredArray.size()) {
        return;
    }
    const auto& app = filteredArray[static_cast<std::size_t>(indexPath.row)];
    if (!app.dataURL) {
        return;
    }
    const auto dataURL = decodedDataURL(*app.dataURL);
    if (!dataURL) {
        platform::logError(*this, "switchToApp", "the app's data URL is no http or https address");
        return;
    }
    searchCon->searchBar()->resignFirstResponder();
    searchCon->setActive(false);
    VelkResourceHandler::setConfigurationDataURL(*dataURL);
    if (const auto navigation = velkNavigationController()) {
        navigation->refresh();
    }
}

} // namespace harrowmere
