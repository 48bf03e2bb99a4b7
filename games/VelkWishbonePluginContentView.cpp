/*
 * Shows the poll as a paged table and keeps its rows and votes. setJsonVars turns the item's child
 * objects into rows, and cellForRowAt fills a cell for each and makes this view its delegate. The
 * cells then call back: after a vote the view notifies its own delegate and scrolls on, and on a
 * deletion it drops the vote at once and the row a little later. The table must be connected
 * before the variables are set, since loading ends in a reload.
 */
#include "games/VelkWishbonePluginContentView.h"

#include "foundation/VelkAlertView.h"
#include "games/LayoutLoading.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/LayoutRegistry.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;

void VelkWishbonePluginContentView::registerLayout(ui::LayoutRegistry& layouts) {
    layouts.registerNib(nibName, [](const std::shared_ptr<platform::Object>&) {
        auto content = std::make_shared<VelkWishbonePluginContentView>();
        auto table = std::make_shared<ui::TableView>();
        table->setPagingEnabled(true);
        table->setShowsVerticalScrollIndicator(false);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // The content view refers to its table only weakly, so being a subview is what keeps the
        // table alive once this builder returns.
        content->addSubview(table);
        content->setTableView(table);
        return std::vector<std::shared_ptr<platform::Object>>{content};
    });
}

std::shared_ptr<VelkWishbonePluginContentView> VelkWishbonePluginContentView::self() {
    return platform::sharedFrom(*this);
}

void VelkWishbonePluginContentView::setTableView(const std::shared_ptr<ui::TableView>& table) {
    tableView = table;
    // The table gets weak references back to this view, so the view and its subview don't keep
    // each other alive.
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table->registerCell(VelkWishbonePluginContentViewTableViewCell::nibName, [] {
        return firstViewOfNib<VelkWishbonePluginContentViewTableViewCell>(
            VelkWishbonePluginContentViewTableViewCell::nibName);
    });
}

void VelkWishbonePluginContentView::layoutSubviews() {
    const auto table = connected(tableView, "tableView");
    // Compared before the frame is set; afterwards the two sizes would agree and the reload would
    // never happen.
    const bool resized = table->bounds().size != bounds().size;
    table->setFrame(bounds());
    // Every row is as tall as the list, so a new size asks for the heights again.
    if (resized) {
        table->reloadData();
    }
}

void VelkWishbonePluginContentView::setJsonVars(JsonVars vars) {
    // Stored first because rows points into the member. The variables are replaced even if the
    // alert follows; only the old rows stay.
    jsonVars = std::move(vars);
    const platform::Json* rows = jsonVars ? platform::jsonMember(*jsonVars, "childItems") : nullptr;
    // An empty array passes, since all_of holds for no elements, and gives an empty list without
    // the alert. A single entry that isn't an object rejects the whole list.
    const bool usable =
        rows != nullptr && rows->is_array() &&
        std::all_of(rows->begin(), rows->end(), [](const platform::Json& row) { return row.is_object(); });
    if (!usable) {
        VelkAlertView::make("No Child Items Found!", std::nullopt)->show();
        return;
    }
    // Copied out, so that deleting a row later leaves jsonVars as it was.
    childItems = std::vector<platform::Json>(rows->begin(), rows->end());
    connected(tableView, "tableView")->reloadData();
}

int VelkWishbonePluginContentView::numberOfRowsInSection(ui::TableView&, int) {
    // Until a list has loaded there are no rows, so cellForRowAt isn't asked for one and can use
    // childItems without a check.
    return childItems ? static_cast<int>(childItems->size()) : 0;
}

std::optional<double> VelkWishbonePluginContentView::heightForRowAt(ui::TableView& table,
                                                                    const ui::IndexPath&) {
    return table.frame().height();
}

std::shared_ptr<ui::TableViewCell>
VelkWishbonePluginContentView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto row = std::dynamic_pointer_cast<VelkWishbonePluginContentViewTableViewCell>(
        table.dequeueReusableCell(VelkWishbonePluginContentViewTableViewCell::nibName, indexPath));
    if (!row) {
        platform::fatalError("the poll's rows are not made from their layout");
    }
    // Cells are reused, so the delegate, question, position and total are set on every request.
    row->delegate = self();
    row->fill(childItems->at(static_cast<std::size_t>(indexPath.row)), indexPath.row,
              static_cast<int>(childItems->size()));
    return row;
}

void VelkWishbonePluginContentView::tableViewCellWillScrollTableView(
    VelkWishbonePluginContentViewTableViewCell& cell) {
    if (const auto listener = delegate.lock()) {
        listener->contentViewWillPresentInterstitial(*this);
    }
    // The last row has nowhere to go: of 5 rows, row 3 scrolls to row 4, and row 4 stays.
    if (cell.indexPathRow < numberOfRowsInSection(*connected(tableView, "tableView"), 0) - 1) {
        connected(tableView, "tableView")
            ->scrollToRow({0, cell.indexPathRow + 1}, ui::TableViewScrollPosition::None, true);
    }
}

void VelkWishbonePluginContentView::tableViewCellNeedsDeletion(
    VelkWishbonePluginContentViewTableViewCell& cell) {
    // The number is copied now because the cell may show another row by the time the posted work
    // runs.
    const int removed = cell.indexPathRow;
    removeRowVote(votes, removed);
    // Later, so that the reply is already up when the row slides out.
    platform::RunLoop::main().post([weak = std::weak_ptr(self()), removed] {
        const auto content = weak.lock();
        // The view may be gone or the list shorter by then; with 3 rows left, an index of 3 is
        // dropped.
        if (!content || !content->childItems || removed < 0 ||
            removed >= static_cast<int>(content->childItems->size())) {
            return;
        }
        const auto table = connected(content->tableView, "tableView");
        table->beginUpdates();
        // The list shrinks within the update block, so the row count matches the deletion when the
        // table checks it at endUpdates.
        content->childItems->erase(content->childItems->begin() + removed);
        table->deleteRows({{0, removed}}, ui::TableViewRowAnimation::Left);
        table->endUpdates();
        // Rows after the removed one have moved up by one, so their cells are filled again with
        // the new position and total.
        table->reloadData();
    });
}

} // namespace harrowmere
