#pragma once

#include "addons/VelkJSONExplorerViewController.h"

namespace harrowmere {

// One JSON object of the open file, a row per member in the object's own order. Members are
// added by name (never twice the same) and deleted by swiping.
class VelkAddOnJSONDictionaryExplorer : public VelkJSONExplorerViewController {
public:
    static constexpr ExplorerRowIdentifiers rowIdentifiers{"VelkAddOnJSONDictionaryCell",
                                                           "VelkAddOnJSONDictionaryCellTextBased",
                                                           "VelkAddOnJSONDictionaryCellToggle"};

    VelkAddOnJSONDictionaryExplorer() : VelkJSONExplorerViewController(rowIdentifiers) {}

    void explorerViewControllerWillAdd(VelkJSONExplorerType type) override;

protected:
    EditableJson* shownContainer() const override;
    JsonSlot slotAt(std::size_t row) const override;
    std::string labelAt(std::size_t row, JsonRowKind kind) const override;
    std::optional<std::string> nestedTitleAt(std::size_t row) const override;
    void removeAt(std::size_t row) override;

private:
    std::string keyAt(std::size_t row) const;
};

// One JSON array of the open file, a row per element; elements are appended and deleted.
class VelkAddOnJSONArrayExplorer : public VelkJSONExplorerViewController {
public:
    static constexpr ExplorerRowIdentifiers rowIdentifiers{"VelkAddOnJSONArrayCellObjectBased",
                                                           "VelkAddOnJSONArrayCellTextBased",
                                                           "VelkAddOnJSONArrayCellToggle"};

    VelkAddOnJSONArrayExplorer() : VelkJSONExplorerViewController(rowIdentifiers) {}

    void explorerViewControllerWillAdd(VelkJSONExplorerType type) override;

protected:
    EditableJson* shownContainer() const override;
    JsonSlot slotAt(std::size_t row) const override;
    std::string labelAt(std::size_t row, JsonRowKind kind) const override;
    std::optional<std::string> nestedTitleAt(std::size_t /*row*/) const override { return std::nullopt; }
    void removeAt(std::size_t row) override;
    // The rows below a deleted one follow the elements that moved up.
    void didRemoveRow() override { tableView->reloadData(); }
};

} // namespace harrowmere
