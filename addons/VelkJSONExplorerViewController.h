#pragma once

#include "addons/JsonNodeRef.h"
#include "addons/JsonValueCells.h"
#include "addons/VelkJSONExplorerType.h"
#include "addons/VelkTableView.h"
#include "platform/ui/controllers/ViewController.h"

#include <optional>
#include <string>

namespace harrowmere {

// The identifiers of an explorer's three row prototypes.
struct ExplorerRowIdentifiers {
    const char* container;
    const char* text;
    const char* toggle;

    const char* forKind(JsonRowKind kind) const;
};

// The base of the dictionary and array explorers: a table of one object or array of the open
// tree, its Add button and the sheet that picks what to add, the compose button's swap to the
// raw text editor, and the rows that show and change the values.
class VelkJSONExplorerViewController : public platform::ui::ViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
public:
    std::shared_ptr<VelkTableView> tableView;
    // The container shown, found again in the tree at each use.
    JsonNodeRef container;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void addTapped();
    virtual void explorerViewControllerWillAdd(VelkJSONExplorerType type) = 0;
    void swapViewControllers();

    int numberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              const platform::ui::IndexPath&) override;
    bool supportsSwipeToDelete(platform::ui::TableView&) override { return true; }
    void commitEditingStyle(platform::ui::TableView&, platform::ui::TableViewCellEditingStyle style,
                            const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

protected:
    explicit VelkJSONExplorerViewController(ExplorerRowIdentifiers identifiers) : identifiers_(identifiers) {}

    // The shown container when it still exists and has the explorer's kind.
    virtual EditableJson* shownContainer() const = 0;
    virtual JsonSlot slotAt(std::size_t row) const = 0;
    virtual std::string labelAt(std::size_t row, JsonRowKind kind) const = 0;
    // The title of the explorer a container row opens; nothing leaves it untitled.
    virtual std::optional<std::string> nestedTitleAt(std::size_t row) const = 0;
    virtual void removeAt(std::size_t row) = 0;
    virtual void didRemoveRow() {}

private:
    ExplorerRowIdentifiers identifiers_;
};

} // namespace harrowmere
