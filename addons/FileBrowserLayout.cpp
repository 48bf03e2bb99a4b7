/*
 * Builds the browser's view tree in code and hands it to the controller. The controller's loadView
 * calls the loader, which wires the table to the controller as data source and delegate and stores
 * the table and label in its fields. The registration lets the layout registry create the
 * controller by scene name.
 */
#include "addons/FileBrowserLayout.h"

#include "addons/AddOnBrowserViewController.h"
#include "addons/FileExplorerCell.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {
namespace {

// The scene's constraints: the list fills the screen, the empty label sits in its middle.
class FileBrowserSceneView : public platform::ui::View {
public:
    using View::View;

    std::shared_ptr<platform::ui::TableView> table = std::make_shared<platform::ui::TableView>();
    std::shared_ptr<platform::ui::Label> emptyLabel = std::make_shared<platform::ui::Label>();

    void layoutSubviews() override {
        View::layoutSubviews();
        table->setFrame(bounds());
        // Centres a label 60 high with margins of 20: in bounds of 320 by 480 it starts at {20,
        // 210} and is 280 wide.
        emptyLabel->setFrame({{20, bounds().size.height / 2 - 30}, {bounds().size.width - 40, 60}});
    }
};

} // namespace

void loadFileBrowserScene(AddOnBrowserViewController& browser) {
    auto scene = std::make_shared<FileBrowserSceneView>(platform::ui::Screen::main().bounds());
    // The cell class must be known before the table first asks for a cell under this identifier.
    scene->table->registerCellClass<FileExplorerCell>(FileExplorerCell::reuseIdentifier);
    scene->emptyLabel->setText("This folder is empty");
    scene->emptyLabel->setTextAlignment(platform::ui::TextAlignment::center);
    scene->emptyLabel->setNumberOfLines(2);
    scene->emptyLabel->setHidden(true);
    scene->addSubview(scene->table);
    // Added after the table so that it lies on top of it.
    scene->addSubview(scene->emptyLabel);

    // The browser must already be owned by a shared pointer, as the factory below makes it.
    const auto self = platform::sharedFrom(browser);
    scene->table->setDataSource(self);
    scene->table->setDelegate(self);
    browser.fileBrowserTable = scene->table;
    browser.fileBrowserEmptyLabel = scene->emptyLabel;
    browser.setView(scene);
}

void registerFileBrowserLayouts(platform::ui::LayoutRegistry& registry) {
    registry.registerScene(
        fileBrowserStoryboard, "Quor_velkaddOnCreator",
        [] { return std::make_shared<AddOnBrowserViewController>(); }, true);
}

} // namespace harrowmere
