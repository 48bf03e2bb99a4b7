#pragma once

#include "games/VelkWishbonePluginContentViewTableViewCell.h"
#include "games/VelkWishbonePluginVote.h"
#include "platform/core/JsonAccess.h"
#include "platform/ui/views/TableView.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class VelkWishbonePluginContentView;

class VelkWishbonePluginContentViewDelegate {
public:
    // A vote has been shown; the screen gives an ad its chance.
    virtual void contentViewWillPresentInterstitial(VelkWishbonePluginContentView& contentView) = 0;

protected:
    ~VelkWishbonePluginContentViewDelegate() = default;
};

// The poll's list, from the layout "VelkWishboneContentView": one question per row, each as
// tall as the list; it keeps this screen's votes and moves on after each vote.
class VelkWishbonePluginContentView : public platform::ui::View,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public VelkWishbonePluginContentViewTableViewCellDelegate {
public:
    static constexpr const char* nibName = "VelkWishboneContentView";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    std::weak_ptr<VelkWishbonePluginContentViewDelegate> delegate;
    std::optional<std::vector<platform::Json>> childItems;
    std::weak_ptr<platform::ui::TableView> tableView;
    JsonVars jsonVars;
    VotesByRow votes;

    // Connecting the table makes this view its source of rows.
    void setTableView(const std::shared_ptr<platform::ui::TableView>& table);
    // Loads the rows from the item's "childItems" objects; anything else gives the alert
    // "No Child Items Found!" and keeps the rows as they were.
    void setJsonVars(JsonVars vars);

    int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
    std::shared_ptr<platform::ui::TableViewCell>
    cellForRowAt(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(platform::ui::TableView& table,
                                         const platform::ui::IndexPath& indexPath) override;

    void tableViewCellWillScrollTableView(VelkWishbonePluginContentViewTableViewCell& cell) override;
    void tableViewCellNeedsDeletion(VelkWishbonePluginContentViewTableViewCell& cell) override;
    VotesByRow& votesByRow() override { return votes; }

    void layoutSubviews() override;

private:
    std::shared_ptr<VelkWishbonePluginContentView> self();
};

} // namespace harrowmere
