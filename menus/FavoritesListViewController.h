#pragma once

#include "foundation/VelkViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/views/TableView.h"

#include <memory>
#include <optional>

namespace harrowmere {

// The favourites list: one row per stored favourite with its nickname; a tap opens the
// screen, Edit and a swipe delete entries. It follows changes made on other screens.
class FavoritesListViewController : public VelkViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
public:
    static constexpr const char* cellIdentifier = "FavoritesCell";

    FavoritesListViewController();

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void editTapped();
    void favoriteScreensDidChange();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    void commitEditingStyle(platform::ui::TableView&, platform::ui::TableViewCellEditingStyle style,
                            const platform::ui::IndexPath& indexPath) override;
    bool supportsSwipeToDelete(platform::ui::TableView&) override { return true; }
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<FavoritesListViewController> self();
    platform::ObserverSubscription observer_;
    const std::shared_ptr<platform::ui::TableView> tableView_ = std::make_shared<platform::ui::TableView>();
};

} // namespace harrowmere
