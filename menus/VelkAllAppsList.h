#pragma once

#include "foundation/VelkViewController.h"
#include "menus/AllAppItem.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpResult.h"
#include "platform/ui/controllers/SearchController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// The app-list service's address ("http://127.0.0.1:8080"); unset, the configuration host's.
inline constexpr platform::Setting appListServiceSetting{"app-list.service", ""};

// A row of the app list: the icon, the name, status and date, publisher and version, and a
// strip in the status colour.
class AllAppsCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "allAppsCell";

    AllAppsCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::ImageView> iconImageView;
    std::shared_ptr<platform::ui::Label> applicationName, applicationStatus, applicationPublisher,
        applicationVersion, applicationCreationDate;
    std::shared_ptr<platform::ui::View> statusColor, internalContainer;

    void layoutSubviews() override;
};

// The maker's apps from the app-list service, searchable by name. Choosing one switches the
// whole runtime to that app's configuration.
class VelkAllAppsList : public VelkViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public platform::ui::SearchResultsUpdating,
                        public platform::ui::SearchBarDelegate {
public:
    static std::string getAppsURL();

    VelkAllAppsList();

    std::shared_ptr<platform::ui::TableView> tableForApps = std::make_shared<platform::ui::TableView>();
    std::vector<AllAppItem> arrayOfApps;
    std::shared_ptr<platform::ui::SearchController> searchCon =
        std::make_shared<platform::ui::SearchController>();
    std::vector<AllAppItem> filteredArray;
    bool ranLayout = false;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void loadAppList();
    void handleAppListResponse(const platform::net::HttpResult<platform::Json>& response);
    void filterContentForSearchText(const std::string& searchText, const std::string& scope);
    void resignKeyboardHidden();
    void switchToApp(const platform::ui::IndexPath& indexPath);

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override { return 10; }
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void updateSearchResults(platform::ui::SearchController& controller) override;

private:
    std::shared_ptr<VelkAllAppsList> self();
    void offerRetry();

    platform::ObserverSubscription keyboardObserver_;
};

} // namespace harrowmere
