/*
 * Shows one JSON object or array as a table whose entries can be added, edited, opened and
 * deleted. The derived explorer supplies the container, the slots and the labels, and this code
 * turns them into rows and routes taps back to them. Adding goes from the bar button to a sheet,
 * whose choice reaches the derived class as a kind. Opening a container row pushes another
 * explorer for the nested node. loadView has to run before the other table code, since it creates
 * the table they share.
 */
#include "addons/VelkJSONExplorerViewController.h"

#include "addons/VelkJSONExplorer.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {
namespace {

// The scene's constraints: the table fills the view.
class ExplorerSceneView : public platform::ui::View {
public:
    using View::View;
    std::shared_ptr<VelkTableView> table = std::make_shared<VelkTableView>();

    // The table takes its frame from the view's bounds at each layout pass, so it follows a change
    // of size.
    void layoutSubviews() override {
        View::layoutSubviews();
        table->setFrame(bounds());
    }
};

} // namespace

const char* ExplorerRowIdentifiers::forKind(JsonRowKind kind) const {
    switch (kind) {
    case JsonRowKind::toggle:
        return toggle;
    case JsonRowKind::container:
        return container;
    case JsonRowKind::text:
        return text;
    }
    // A kind outside the enumerators falls back to the text row, so the caller still gets a
    // registered identifier.
    return text;
}

void VelkJSONExplorerViewController::loadView() {
    auto scene = std::make_shared<ExplorerSceneView>(platform::ui::Screen::main().bounds());
    // Registration comes before the first dequeue, which asks for one of these three identifiers.
    // cellForRowAt casts the result to JsonValueCell without a check, so a class registered here
    // must be that class or derive from it.
    scene->table->registerCellClass<JsonValueCell>(identifiers_.container);
    scene->table->registerCellClass<JsonTextCell>(identifiers_.text);
    scene->table->registerCellClass<JsonToggleCell>(identifiers_.toggle);
    const auto self = platform::sharedFrom(*this);
    scene->table->setDataSource(self);
    scene->table->setDelegate(self);
    scene->addSubview(scene->table);
    tableView = scene->table;
    setView(scene);

    // Add joins existing right buttons and is not put on an empty bar: one button becomes two,
    // with Add last, while none stays none.
    auto items = navigationItem()->rightBarButtonItems();
    if (!items.empty()) {
        // The button's closure holds the explorer weakly; a strong pointer would keep the explorer
        // alive for as long as the button exists.
        items.push_back(std::make_shared<platform::ui::BarButtonItem>(
            platform::ui::SystemItem::Add, [weakSelf = std::weak_ptr(self)](platform::ui::BarButtonItem&) {
                if (const auto explorer = weakSelf.lock()) {
                    explorer->addTapped();
                }
            }));
        navigationItem()->setRightBarButtonItems(std::move(items));
    }
}

void VelkJSONExplorerViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Values may have changed in a nested explorer pushed on top of this one, so the rows are read
    // again whenever the screen comes back.
    tableView->reloadData();
}

void VelkJSONExplorerViewController::addTapped() {
    auto sheet = std::make_shared<platform::ui::AlertController>(
        "Select a property to add", std::nullopt, platform::ui::AlertControllerStyle::ActionSheet);
    // On an iPad an action sheet appears as a popover, which needs its anchor before it is
    // presented.
    if (VelkHelper::isIpad()) {
        sheet->popoverPresentationController().sourceView = view();
        sheet->popoverPresentationController().sourceRect = view()->bounds();
    }
    const auto weakSelf = platform::weakFrom(*this);
    // The actions differ only in their titles, and the handler finds the kind by reading the title
    // back: "Toggle" gives VelkJSONExplorerType::toggle. Titles therefore have to be unique and
    // must reach the handler unchanged.
    for (const auto type : allExplorerTypes) {
        sheet->addAction(std::make_shared<platform::ui::AlertAction>(
            std::string(rawValue(type)), platform::ui::AlertActionStyle::Default,
            [weakSelf](platform::ui::AlertAction& action) {
                const auto explorer = weakSelf.lock();
                if (const auto chosen = explorerTypeFromRawValue(action.title()); explorer && chosen) {
                    explorer->explorerViewControllerWillAdd(*chosen);
                }
            }));
    }
    sheet->addAction(
        std::make_shared<platform::ui::AlertAction>("Cancel", platform::ui::AlertActionStyle::Cancel));
    present(sheet, true);
}

void VelkJSONExplorerViewController::swapViewControllers() {
    if (const auto navigation = navigationController()) {
        VelkJSONExplorer::shared()->swapViewControllersUsingNavigationController(*navigation);
    }
}

int VelkJSONExplorerViewController::numberOfRowsInSection(platform::ui::TableView&, int /*section*/) {
    // A null container counts as zero rows, so an explorer whose object or array has gone from the
    // tree shows an empty table.
    const auto* shown = shownContainer();
    return shown == nullptr ? 0 : static_cast<int>(shown->size());
}

std::shared_ptr<platform::ui::TableViewCell>
VelkJSONExplorerViewController::cellForRowAt(platform::ui::TableView&,
                                             const platform::ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const JsonSlot slot = slotAt(row);
    // The slot's node may no longer resolve. Such a row is still built, as a text row with no
    // value, because the table has to receive a cell.
    const auto* value = slot.node().resolve();
    const JsonRowKind kind = value != nullptr ? rowKind(*value) : JsonRowKind::text;
    auto cell = std::static_pointer_cast<JsonValueCell>(
        tableView->dequeueRecoloredCell(identifiers_.forKind(kind), indexPath));
    // Cells are reused, so slot, value and label are all set on each pass; leaving one out would
    // show or edit data of the row the cell served before.
    cell->slot = slot;
    cell->setJsonObject(value != nullptr ? std::optional<EditableJson>(*value) : std::nullopt);
    cell->keyLabel->setText(labelAt(row, kind));
    return cell;
}

void VelkJSONExplorerViewController::didSelectRowAt(platform::ui::TableView& table,
                                                    const platform::ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto cell = table.cellForRowAt(indexPath);
    // The order of these casts matters: text and toggle cells are JsonValueCells too, so testing
    // the base type first would treat every row as a container.
    if (const auto text = std::dynamic_pointer_cast<JsonTextCell>(cell)) {
        text->textField->becomeFirstResponder();
    } else if (const auto toggle = std::dynamic_pointer_cast<JsonToggleCell>(cell)) {
        // The new state is set before switchUpdated is called, so that call finds the switch
        // already flipped.
        toggle->valueSwitch->setOn(!toggle->valueSwitch->isOn(), true);
        toggle->switchUpdated();
    } else if (const auto row = std::dynamic_pointer_cast<JsonValueCell>(cell)) {
        // A node without an explorer, or a controller outside a navigation stack, leaves the tap
        // with no effect beyond the deselection.
        auto nested = VelkJSONExplorer::getViewControllerForJSONObject(row->slot.node());
        if (nested == nullptr || navigationController() == nullptr) {
            return;
        }
        if (auto title = nestedTitleAt(static_cast<std::size_t>(indexPath.row))) {
            nested->setTitle(std::move(*title));
        }
        navigationController()->pushViewController(nested, true);
    }
}

void VelkJSONExplorerViewController::commitEditingStyle(platform::ui::TableView&,
                                                        platform::ui::TableViewCellEditingStyle style,
                                                        const platform::ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto* shown = shownContainer();
    // The row is checked against the container as it is now: with three entries, rows 0 to 2 pass
    // and row 3 is ignored.
    if (style != platform::ui::TableViewCellEditingStyle::Delete || shown == nullptr ||
        row >= shown->size()) {
        return;
    }
    // The entry leaves the data before its row leaves the table, since the table may ask for the
    // row count during the deletion: three entries must already be two. didRemoveRow comes last,
    // when both agree.
    removeAt(row);
    tableView->deleteRows({indexPath}, platform::ui::TableViewRowAnimation::Right);
    didRemoveRow();
}

} // namespace harrowmere
