#pragma once

#include "foundation/VelkViewController.h"
#include "menus/DesignMenuLayout.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/controllers/SearchController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/SearchBar.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

// A row of a designed menu; every row is built afresh, so it keeps nothing of its own.
class VelkDesignMenuCell : public platform::ui::TableViewCell {
public:
    using TableViewCell::TableViewCell;
};

// The designed list menu: the child items of its screen as rows whose every position, size
// and colour comes from the menu's configuration, scaled from the design canvas; a tap opens
// the row's screen. The key "searchdesignMenu" adds a search bar that filters the rows.
class VelkA_design_menu : public VelkViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public platform::ui::SearchResultsUpdating,
                          public platform::ui::SearchBarDelegate {
public:
    static constexpr const char* cellIdentifier = "teskcell";

    VelkA_design_menu();

    std::shared_ptr<platform::ui::TableView> menu = std::make_shared<platform::ui::TableView>();
    std::vector<std::shared_ptr<VelkItem>> childItems;
    // The rows shown: all children, or those the search keeps, in configuration order.
    std::vector<std::shared_ptr<VelkItem>> dataSource;
    DesignMenuLayout layout;
    // Read at load; nothing displays them.
    std::optional<std::string> rowBackgroundColor, fontTitleColor, fontDescriptionColor;
    DesignCanvas canvas;
    bool subRan = false;
    std::shared_ptr<platform::ui::SearchController> searchCon =
        std::make_shared<platform::ui::SearchController>();
    // A spare bar and button never placed on screen; cancelSearchEdit works on them.
    std::shared_ptr<platform::ui::SearchBar> searchController = std::make_shared<platform::ui::SearchBar>();
    std::shared_ptr<platform::ui::Button> cancelSearch = std::make_shared<platform::ui::Button>();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void populateProperties();
    void checkForSearchMenu();
    std::shared_ptr<platform::ui::TableViewCell> makeDesignMenuCell(const VelkItem& child);
    void openChildScreen(const platform::ui::IndexPath& indexPath);

    void filterContentForSearchText(const std::string& searchText, const std::string& scope);
    static bool childItemMatchesSearch(const VelkItem& child, const std::string& searchText);
    void resignKeyboardHidden();
    void cancelSearchEdit();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void updateSearchResults(platform::ui::SearchController& controller) override;

private:
    std::shared_ptr<VelkA_design_menu> self();
    // Design units to points, by the scaling rule, at this moment.
    double horizontalScale() const;
    double verticalScale() const;

    platform::ObserverSubscription keyboardObserver_;
};

} // namespace harrowmere
