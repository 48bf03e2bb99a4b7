/*
 * Gives the shared explorer screen its two forms, one for JSON objects and one for arrays, by
 * mapping table rows to places in the container. An object's row is turned into a key by position,
 * an array's row is the index itself. Additions and removals look the container up again and
 * change the tree before the table is updated, so the rows follow the data.
 */
#include "addons/VelkAddOnJSONExplorers.h"

#include "foundation/VelkAlertView.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/TextField.h"

namespace harrowmere {

EditableJson* VelkAddOnJSONDictionaryExplorer::shownContainer() const {
    auto* shown = container.resolve();
    // The path may by now lead to a value of another kind, which is treated as gone.
    return shown != nullptr && shown->is_object() ? shown : nullptr;
}

std::string VelkAddOnJSONDictionaryExplorer::keyAt(std::size_t row) const {
    const auto* shown = shownContainer();
    if (shown == nullptr || row >= shown->size()) {
        return {};
    }
    // Row 2 is the third member in iteration order. A row therefore names a member only until one
    // before it is removed.
    return std::next(shown->begin(), static_cast<std::ptrdiff_t>(row)).key();
}

JsonSlot VelkAddOnJSONDictionaryExplorer::slotAt(std::size_t row) const {
    return {container, keyAt(row), 0};
}

std::string VelkAddOnJSONDictionaryExplorer::labelAt(std::size_t row, JsonRowKind /*kind*/) const {
    return keyAt(row);
}

std::optional<std::string> VelkAddOnJSONDictionaryExplorer::nestedTitleAt(std::size_t row) const {
    return keyAt(row);
}

void VelkAddOnJSONDictionaryExplorer::removeAt(std::size_t row) {
    if (auto* shown = shownContainer()) {
        shown->erase(keyAt(row));
    }
}

void VelkAddOnJSONDictionaryExplorer::explorerViewControllerWillAdd(VelkJSONExplorerType type) {
    auto alert = std::make_shared<platform::ui::AlertController>(
        "What would you like to name the property?", std::nullopt, platform::ui::AlertControllerStyle::Alert);
    alert->addTextField();
    const auto weakSelf = platform::weakFrom(*this);
    // The alert owns its action, so a strong capture of the alert would keep both alive; the
    // explorer may also be gone by the time "OK" is pressed.
    const auto weakAlert = std::weak_ptr(alert);
    alert->addAction(std::make_shared<platform::ui::AlertAction>(
        "OK", platform::ui::AlertActionStyle::Default,
        [weakSelf, weakAlert, type](platform::ui::AlertAction&) {
            const auto explorer = weakSelf.lock();
            const auto shownAlert = weakAlert.lock();
            // The container is looked up on "OK" and not when the alert opens, because the tree
            // can change in between.
            auto* shown = explorer ? explorer->shownContainer() : nullptr;
            if (shown == nullptr || shownAlert == nullptr || shownAlert->textFields().empty()) {
                return;
            }
            const auto field =
                std::dynamic_pointer_cast<platform::ui::TextField>(shownAlert->textFields().front());
            const std::string name = field ? field->text() : std::string();
            // This has to precede the assignment, which would silently overwrite a member of the
            // same name.
            if (shown->contains(name)) {
                VelkAlertView::make("Cannot have duplicate properties", std::nullopt)->show();
                return;
            }
            (*shown)[name] = defaultValue(type);
            explorer->tableView->reloadData();
        }));
    alert->addAction(
        std::make_shared<platform::ui::AlertAction>("Cancel", platform::ui::AlertActionStyle::Cancel));
    // The name is typed at once, as into the platform's alert field.
    present(alert, true, [field = alert->textFields().front()] { field->becomeFirstResponder(); });
}

EditableJson* VelkAddOnJSONArrayExplorer::shownContainer() const {
    auto* shown = container.resolve();
    return shown != nullptr && shown->is_array() ? shown : nullptr;
}

JsonSlot VelkAddOnJSONArrayExplorer::slotAt(std::size_t row) const {
    return {container, {}, row};
}

// The first row reads "Element 1", as the shown numbers start at one. Rows with a text field or
// switch get no label.
std::string VelkAddOnJSONArrayExplorer::labelAt(std::size_t row, JsonRowKind kind) const {
    return kind == JsonRowKind::container ? "Element " + std::to_string(row + 1) : std::string();
}

void VelkAddOnJSONArrayExplorer::removeAt(std::size_t row) {
    if (auto* shown = shownContainer()) {
        // The row has to exist, since erasing an array index past the end throws.
        shown->erase(row);
    }
}

void VelkAddOnJSONArrayExplorer::explorerViewControllerWillAdd(VelkJSONExplorerType type) {
    auto* shown = shownContainer();
    if (shown == nullptr) {
        return;
    }
    // The element is appended before the row is inserted, so the new row already has its value.
    // With three elements before, the size becomes 4 and the row inserted is 3.
    shown->push_back(defaultValue(type));
    tableView->insertRows({{0, static_cast<int>(shown->size()) - 1}},
                          platform::ui::TableViewRowAnimation::Left);
}

} // namespace harrowmere
